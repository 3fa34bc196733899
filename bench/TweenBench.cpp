// One frame of 10,000 running tweens: our tween library against tweeny doing the same work
// (ease the values, write them into the same scene objects). Ping-pong keeps every tween
// running however many frames the benchmark takes.
#include "engine/Object.h"
#include "engine/Tweens.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>
#include <tweeny.h>

#include <string>
#include <vector>

namespace {

// Measures the cost of advancing many tweens by one frame, in three pairs of benchmarks: local
// moves, world moves and plain numbers. Each builds its tweens before the timed loop, so an
// iteration is one frame for all of them and creation is left out. The object benchmarks share a
// scene and its targets, and on the tweeny side also a tween factory and a stepping function that
// takes the write as a parameter. A read after the loop keeps the results observable to the
// compiler.
constexpr int kTweens = 10000;
constexpr float kFrame = 1.f / 60.f;
// Slightly shorter than kFrame's 16.67 ms: a two-second leg takes about 125 steps here, against
// 120 frames of kFrame.
constexpr int kFrameMs = 16; // tweeny counts whole milliseconds
constexpr float kTime = 2.f;

using Tweeny3 = tweeny::tween<float, float, float>;

// Roots for local moves; children of a moved and scaled canvas for world moves, so that
// every write goes through the parent's matrix.
struct Scene {
    // The world must outlive the pointers below, which are plain references to objects created in
    // it.
    eng::World world;
    std::vector<eng::Object*> objects;

    explicit Scene(bool underCanvas) {
        eng::Object* canvas = nullptr;
        if (underCanvas) {
            canvas = &world.create("Canvas");
            // With this offset and scale, a world target of (0, 1, 2) becomes (0 - 640) / 0.5 =
            // -1280, (1 - 360) / 0.5 = -718 and 2 in the canvas's space.
            canvas->setLocalPosition({640, 360, 0});
            canvas->setLocalScale({0.5f, 0.5f, 1});
        }
        objects.reserve(kTweens);
        for (int i = 0; i < kTweens; ++i)
            objects.push_back(&world.create("T" + std::to_string(i), canvas));
    }
    // Spreads the targets without random numbers, so both libraries get the same ones: i = 100
    // gives 100 % 97 = 3 and 100 % 13 + 1 = 10, hence (3, 10, 2). Neither y nor z is ever 0.
    static eng::Vec3 target(int i) { return {float(i % 97), float(i % 13) + 1.f, 2.f}; }
};

// One three-component tween per object, from the origin to the same target(i) the other library is
// given. The duration is passed in whole milliseconds, 2.f * 1000 = 2000.
std::vector<Tweeny3> tweenyTweens() {
    std::vector<Tweeny3> out;
    out.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        eng::Vec3 t = Scene::target(i);
        out.push_back(tweeny::from(0.f, 0.f, 0.f)
                          .to(t.x, t.y, t.z)
                          .during(static_cast<int>(kTime * 1000))
                          .via(tweeny::easing::exponentialOut));
    }
    return out;
}

// tweeny has no loop types; turning round at either end is the ping-pong.
template <class Write>
void stepTweeny(std::vector<Tweeny3>& tweens, const std::vector<eng::Object*>& objects,
                Write write) {
    // Tweens and objects are paired by index, so objects must be at least as long as tweens.
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        Tweeny3& t = tweens[i];
        // The direction is checked before the step. A new tween has progress 0 and is set forward;
        // one that reached 1 on the last frame turns back now. Without this it would stay at its
        // end.
        if (t.progress() >= 1.f)
            t.backward();
        else if (t.progress() <= 0.f)
            t.forward();
        // The argument has to stay an integer: tweeny reads a float step as a fraction of the
        // whole tween, so 16.f would jump straight to the end.
        const auto& v = t.step(kFrameMs);
        write(*objects[i], eng::Vec3(v[0], v[1], v[2]));
    }
}

void BM_Ours_MoveLocal(benchmark::State& state) {
    Scene s(false);
    for (int i = 0; i < kTweens; ++i)
        s.world.tweens()
            .moveLocalTo(*s.objects[i], Scene::target(i), kTime)
            .loop(eng::Loop::PingPong);
    // Only the tween system is advanced, not the whole world, so physics and behaviours stay out
    // of the figure.
    for (auto _ : state)
        s.world.tweens().advance(kFrame);
    benchmark::DoNotOptimize(s.objects.back()->localPosition());
    // Counts tweens rather than frames, so items per second compares directly: a frame of 500 us
    // is 20 million tweens a second.
    state.SetItemsProcessed(state.iterations() * kTweens);
}

void BM_Tweeny_MoveLocal(benchmark::State& state) {
    Scene s(false);
    auto tweens = tweenyTweens();
    for (auto _ : state)
        stepTweeny(tweens, s.objects, [](eng::Object& o, eng::Vec3 v) { o.setLocalPosition(v); });
    benchmark::DoNotOptimize(s.objects.back()->localPosition());
    state.SetItemsProcessed(state.iterations() * kTweens);
}

void BM_Ours_MoveWorld(benchmark::State& state) {
    Scene s(true);
    for (int i = 0; i < kTweens; ++i)
        s.world.tweens().moveTo(*s.objects[i], Scene::target(i), kTime).loop(eng::Loop::PingPong);
    for (auto _ : state)
        s.world.tweens().advance(kFrame);
    benchmark::DoNotOptimize(s.objects.back()->localPosition());
    state.SetItemsProcessed(state.iterations() * kTweens);
}

void BM_Tweeny_MoveWorld(benchmark::State& state) {
    Scene s(true);
    auto tweens = tweenyTweens();
    // setPosition takes a world position, unlike the setLocalPosition of the local benchmark; that
    // conversion is the extra work measured here.
    for (auto _ : state)
        stepTweeny(tweens, s.objects, [](eng::Object& o, eng::Vec3 v) { o.setPosition(v); });
    benchmark::DoNotOptimize(s.objects.back()->localPosition());
    state.SetItemsProcessed(state.iterations() * kTweens);
}

// A plain number handed to a callback: no scene object writes on either side.
void BM_Ours_Value(benchmark::State& state) {
    Scene s(false);
    std::vector<float> sink(kTweens);
    // Each callback writes its own slot through a reference to sink, so sink must stay alive for
    // as long as the tweens are advanced.
    for (int i = 0; i < kTweens; ++i)
        s.world.tweens()
            .value(*s.objects[i], 0.f, float(i), kTime, [&sink, i](float v) { sink[i] = v; })
            .loop(eng::Loop::PingPong);
    for (auto _ : state)
        s.world.tweens().advance(kFrame);
    benchmark::DoNotOptimize(sink.data());
    state.SetItemsProcessed(state.iterations() * kTweens);
}

void BM_Tweeny_Value(benchmark::State& state) {
    std::vector<float> sink(kTweens);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        tweens.push_back(tweeny::from(0.f)
                             .to(float(i))
                             .during(static_cast<int>(kTime * 1000))
                             .via(tweeny::easing::exponentialOut));
        tweens.back().onStep([&sink, i](float v) {
            sink[i] = v;
            // Returning false keeps the callback registered; tweeny removes one that returns true.
            return false;
        });
    }
    for (auto _ : state)
        for (auto& t : tweens) {
            // The same turning as in stepTweeny, which cannot be used here because it takes
            // three-float tweens and writes to objects. The value arrives through onStep, so the
            // result of step is ignored.
            if (t.progress() >= 1.f)
                t.backward();
            else if (t.progress() <= 0.f)
                t.forward();
            t.step(kFrameMs);
        }
    benchmark::DoNotOptimize(sink.data());
    state.SetItemsProcessed(state.iterations() * kTweens);
}

} // namespace

// Registered in pairs so that the two libraries' rows stand next to each other. The time shown is
// for all 10,000 tweens: 100 us means 10 ns per tween.
BENCHMARK(BM_Ours_MoveLocal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tweeny_MoveLocal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ours_MoveWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tweeny_MoveWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ours_Value)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tweeny_Value)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
