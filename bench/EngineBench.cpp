// Costs of the engine core: the per-frame step of many behaviours against a bare loop of
// virtual calls, and delayed calls and routines scheduled and fired.
#include "engine/Behaviour.h"
#include "engine/Scheduler.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCount = 10000;

struct BareBase {
    virtual ~BareBase() = default;
    virtual void update() = 0;
};
// The floor makes a real indirect call, as the world's pass does: without noinline the
// compiler sees the only override in this file and inlines it, which no engine loop can do.
struct BareCounter : BareBase {
    long* sink;
    explicit BareCounter(long* s) : sink(s) {}
    [[gnu::noinline]] void update() override { ++*sink; }
};

struct Counter : eng::Behaviour {
    long* sink;
    long fired = 0;
    explicit Counter(long* s) : sink(s) { op("Tick", &Counter::Tick); }
    void update() override { ++*sink; }
    void Tick() { ++fired; }
    eng::Routine Wait() {
        co_await eng::WaitSeconds(0.01);
        ++fired;
    }
};

void BM_BareVirtualLoop(benchmark::State& state) {
    long sink = 0;
    std::vector<std::unique_ptr<BareBase>> items;
    for (int i = 0; i < kCount; ++i)
        items.push_back(std::make_unique<BareCounter>(&sink));
    std::vector<BareBase*> ptrs;
    for (auto& p : items)
        ptrs.push_back(p.get());
    for (auto _ : state) {
        for (BareBase* p : ptrs)
            p->update();
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

eng::World& worldOf(long& sink) {
    static std::unique_ptr<eng::World> w;
    w = std::make_unique<eng::World>();
    for (int i = 0; i < kCount; ++i)
        w->create("B" + std::to_string(i)).add<Counter>(&sink);
    w->advance(0.f); // wake and start everyone
    return *w;
}

// The per-frame step alone: time scale 0 holds physics, timers and tweens.
void BM_WorldFrameUpdatesOnly(benchmark::State& state) {
    long sink = 0;
    eng::World& w = worldOf(sink);
    w.setTimeScale(0);
    for (auto _ : state) {
        w.advance(1.f / 60);
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// A whole frame at time scale 1 (includes the physics steps' pass over the behaviours).
void BM_WorldFrameFull(benchmark::State& state) {
    long sink = 0;
    eng::World& w = worldOf(sink);
    for (auto _ : state) {
        w.advance(1.f / 60);
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_DelayedCallsScheduleAndFire(benchmark::State& state) {
    long sink = 0;
    eng::World w;
    auto& c = w.create("C").add<Counter>(&sink);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i)
            c.invoke("Tick", 0.f);
        w.advance(1.f / 60);
    }
    if (c.fired != long(state.iterations()) * kCount) state.SkipWithError("calls were lost");
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_RoutinesStartAndFinish(benchmark::State& state) {
    long sink = 0;
    eng::World w;
    auto& c = w.create("C").add<Counter>(&sink);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i)
            c.startRoutine(c.Wait());
        w.advance(1.f / 60);
    }
    if (c.fired != long(state.iterations()) * kCount) state.SkipWithError("routines were lost");
    state.SetItemsProcessed(state.iterations() * kCount);
}

struct Small : eng::Behaviour {
    int value = 0;
};
struct Large : eng::Behaviour {
    char payload[400] = {};
};

// Scene churn: objects with components of several sizes made and destroyed, as a scene
// load or a burst of pop-up texts does. This is the component pool's own cost.
void BM_ComponentsCreateAndDestroy(benchmark::State& state) {
    long sink = 0;
    eng::World w;
    std::vector<eng::Object*> made;
    made.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            auto& o = w.create("O");
            o.add<Counter>(&sink);
            o.add<Small>();
            if (i % 4 == 0) o.add<Large>();
            made.push_back(&o);
        }
        for (eng::Object* o : made)
            o->destroy();
        made.clear();
        w.advance(0.f);
    }
    state.SetItemsProcessed(state.iterations() * 2250);
}

} // namespace

BENCHMARK(BM_BareVirtualLoop);
BENCHMARK(BM_WorldFrameUpdatesOnly);
BENCHMARK(BM_WorldFrameFull);
BENCHMARK(BM_DelayedCallsScheduleAndFire);
BENCHMARK(BM_RoutinesStartAndFinish);
BENCHMARK(BM_ComponentsCreateAndDestroy);
BENCHMARK_MAIN();
