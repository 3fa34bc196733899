// Costs of the engine core: the per-frame step of many behaviours against a bare loop of
// virtual calls, delayed calls and routines scheduled and fired, and world poses read from
// the cache against composing them from the root each time.
#include "engine/Behaviour.h"
#include "engine/Scheduler.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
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

// A character's hand sits some eight objects below its scene root. Each frame reads the
// poses of many such objects (renderer, physics sync, aiming); arg 1 moves the root before
// every read, which makes every read work the chain out again.
struct Chain {
    eng::World w;
    std::vector<eng::Object*> objects;
    explicit Chain(int depth) {
        eng::Object* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            eng::Object& o = w.create("Part" + std::to_string(i), parent);
            o.setLocalPosition({0.1f * float(i), 0.3f, 0.05f});
            o.setLocalEulerAngles({5.f * float(i), 10.f, 0});
            objects.push_back(&o);
            parent = &o;
        }
    }
};

void BM_LeafPoseCached(benchmark::State& state) {
    Chain c(8);
    const bool moving = state.range(0) != 0;
    float x = 0;
    for (auto _ : state) {
        if (moving) c.objects.front()->setLocalPosition({x += 1e-3f, 0, 0});
        benchmark::DoNotOptimize(c.objects.back()->worldMatrix());
        benchmark::DoNotOptimize(c.objects.back()->position());
        benchmark::DoNotOptimize(c.objects.back()->rotation());
    }
}

// The same reads composed from the local transforms every time, as without a cache: the
// matrix, the position through the parent's matrix and the rotation, each a walk to the root.
eng::Mat4 composed(const eng::Object& o) {
    eng::Mat4 m = o.localMatrix();
    for (const eng::Object* p = o.parent(); p; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

void BM_LeafPoseFromScratch(benchmark::State& state) {
    Chain c(8);
    for (auto _ : state) {
        const eng::Object& leaf = *c.objects.back();
        benchmark::DoNotOptimize(composed(leaf));
        benchmark::DoNotOptimize(
            eng::Vec3(composed(*leaf.parent()) * eng::Vec4(leaf.localPosition(), 1)));
        eng::Quat q = leaf.localRotation();
        for (const eng::Object* p = leaf.parent(); p; p = p->parent())
            q = p->localRotation() * q;
        benchmark::DoNotOptimize(q);
    }
}

} // namespace

BENCHMARK(BM_LeafPoseCached)->ArgName("rootMoves")->Arg(0)->Arg(1);
BENCHMARK(BM_LeafPoseFromScratch);
BENCHMARK(BM_BareVirtualLoop);
BENCHMARK(BM_WorldFrameUpdatesOnly);
BENCHMARK(BM_WorldFrameFull);
BENCHMARK(BM_DelayedCallsScheduleAndFire);
BENCHMARK(BM_RoutinesStartAndFinish);
BENCHMARK(BM_ComponentsCreateAndDestroy);
BENCHMARK_MAIN();
