// What hostile or merely large input scripts cost: many taps landing in one frame (each needs
// a finger id of its own), a long script to parse, and the refusal of a file that is not a
// script at all (a device that never ends a line).
#include "app/InputScript.h"

#include "engine/Input.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

bool anyKey(std::string_view) {
    return true;
}

std::string taps(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "0 tap " + std::to_string(i % 1280) + " " + std::to_string(i % 720) + "\n";
    return text;
}

// Parse, then play the frame that presses every tap and the one that releases them.
void BM_TapsInOneFrame(benchmark::State& state) {
    const std::string text = taps(int(state.range(0)));
    for (auto _ : state) {
        eng::World world;
        app::InputScript script;
        std::istringstream in(text);
        std::string error;
        if (!script.load(in, anyKey, error)) state.SkipWithError(error.c_str());
        std::vector<std::string> shots;
        for (int frame = 1; frame <= 2; ++frame) {
            world.input().beginFrame();
            script.play(frame / 60.0, world, shots, nullptr);
            world.advance(1.f / 60);
        }
        benchmark::DoNotOptimize(world.input().touchCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TapsInOneFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ParseScript(benchmark::State& state) {
    const std::string text = taps(int(state.range(0)));
    for (auto _ : state) {
        app::InputScript script;
        std::istringstream in(text);
        std::string error;
        benchmark::DoNotOptimize(script.load(in, anyKey, error));
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseScript)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RefuseDevZero(benchmark::State& state) {
    for (auto _ : state) {
        app::InputScript script;
        std::string error;
        if (script.loadFile("/dev/zero", anyKey, error)) state.SkipWithError("accepted /dev/zero");
        benchmark::DoNotOptimize(error);
    }
}
BENCHMARK(BM_RefuseDevZero)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
