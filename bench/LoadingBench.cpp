// The loading screen against building the theme scene at once: the longest frame while
// "Loading" loads a theme scene in the background (every theme the game ships, each on its
// first mission), and the time from the load request to the end of the mission's first frame,
// next to "Theme1" built in one go. The world's work alone, and the same with every
// loading-screen frame drawn on a headless display.
#include "device/Display.h"
#include "device/Renderer.h"
#include "frontend/Loading.h"
#include "scenes/SceneRegistry.h"
#include "scenes/Sounds.h"
#include "scenes/ThemeContent.h"

#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::unique_ptr<eng::World> gameWorld() {
    static const std::vector<eng::ClipRef> clips = scenes::soundClips();
    auto w = std::make_unique<eng::World>();
    w->log().setMemoryLimit(256);
    scenes::registerScenes(*w);
    for (const auto& c : clips)
        w->audio().addClip(c);
    w->store().setInt("SelectedLevel", 1);
    return w;
}

constexpr float kFrame = 1.f / 60.f;

dev::Display* display() {
    static std::unique_ptr<dev::Display> d = [] {
        std::string error;
        dev::DisplayOptions o;
        o.headless = true;
        return dev::Display::open(o, error);
    }();
    return d.get();
}

// Arg draw 1: every frame of the loading screen is also drawn (the mission's frames are not).
// Arg theme: the theme's number, its first mission played.
void BM_ThemeThroughLoadingScreen(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    const auto& themes = scenes::themeContents();
    const auto index = static_cast<std::size_t>(state.range(1) - 1);
    if (index >= themes.size()) {
        state.SkipWithError("no such theme");
        return;
    }
    const std::string theme = themes[index]->name;
    const int level = themes[index]->firstLevel;
    state.SetLabel(theme);
    std::unique_ptr<dev::Renderer> renderer;
    if (draw) {
        std::string error;
        if (!display()) {
            state.SkipWithError("no headless display");
            return;
        }
        renderer = std::make_unique<dev::Renderer>(*display());
        if (!renderer->init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    double longest = 0, longestSum = 0, total = 0;
    long frames = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = gameWorld();
        w->store().setInt("SelectedLevel", level);
        Loading::LevelToLoad = theme;
        w->loadSceneNow("Loading");
        w->advance(kFrame); // the loading screen's first frame, shown before the request
        if (renderer) {
            renderer->render(*w); // textures and fonts are made on the first frame
            display()->present();
        }
        state.ResumeTiming();
        const auto requested = Clock::now();
        bool inMission = false;
        double runLongest = 0;
        while (!inMission) {
            const auto t0 = Clock::now();
            w->advance(kFrame);
            if (renderer && w->sceneName() == "Loading") {
                renderer->render(*w);
                display()->present();
            }
            const auto t1 = Clock::now();
            runLongest = std::max(runLongest, ms(t1 - t0));
            ++frames;
            if (w->sceneName() == theme) {
                w->advance(kFrame); // the mission's first whole frame
                inMission = true;
            }
        }
        total += ms(Clock::now() - requested);
        longest = std::max(longest, runLongest);
        longestSum += runLongest;
        ++runs;
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["longestFrameMs"] = longest;                       // over every run
    state.counters["meanLongestFrameMs"] = longestSum / double(runs); // a run's longest, on average
    state.counters["requestToMissionMs"] = total / double(runs);
    state.counters["loadingFrames"] = double(frames) / double(runs);
}
BENCHMARK(BM_ThemeThroughLoadingScreen)
    ->ArgNames({"draw", "theme"})
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int draw : {0, 1})
            for (int theme = 1; theme <= int(scenes::themeContents().size()); ++theme)
                b->Args({draw, theme});
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The frame that opens the mission after the loading screen, as a player meets it: a fresh
// display and renderer each run (nothing made by an earlier run), every loading frame drawn,
// then the frame in which "Theme1" opens timed from its input to its picture being presented,
// and the frame after it. Run with LP_NUM_THREADS=4 for the figures the game is held to.
void BM_FirstMissionFrame(benchmark::State& state) {
    double openSum = 0, openWorldSum = 0, openMax = 0, nextSum = 0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        dev::DisplayOptions o;
        o.headless = true;
        auto fresh = dev::Display::open(o, error);
        if (!fresh) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto renderer = std::make_unique<dev::Renderer>(*fresh);
        if (!renderer->init(error, dev::Renderer::prepare())) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto w = gameWorld();
        Loading::LevelToLoad = "Theme1";
        w->loadSceneNow("Loading");
        double worldMs = 0;
        auto frame = [&] {
            const auto t0 = Clock::now();
            w->input().beginFrame();
            w->advance(kFrame);
            worldMs = ms(Clock::now() - t0);
            renderer->render(*w);
            fresh->present();
            return ms(Clock::now() - t0);
        };
        double opening = 0;
        for (int i = 0; i < 2000 && w->sceneName() != "Theme1"; ++i)
            opening = frame();
        const double openingWorld = worldMs;
        const double next = frame();
        state.ResumeTiming();
        openSum += opening;
        openWorldSum += openingWorld;
        openMax = std::max(openMax, opening);
        nextSum += next;
        ++runs;
        state.PauseTiming();
        w.reset();
        renderer.reset();
        fresh.reset();
        state.ResumeTiming();
    }
    state.counters["openingFrameMs"] = openSum / double(runs);
    state.counters["openingWorldMs"] = openWorldSum / double(runs); // of it, World::advance
    state.counters["longestOpeningFrameMs"] = openMax;
    state.counters["nextFrameMs"] = nextSum / double(runs);
}
BENCHMARK(BM_FirstMissionFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ThemeBuiltAtOnce(benchmark::State& state) {
    double longest = 0, sum = 0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = gameWorld();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        w->loadSceneNow("Theme1");
        w->advance(kFrame);
        const double t = ms(Clock::now() - t0);
        longest = std::max(longest, t);
        sum += t;
        ++runs;
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["longestMs"] = longest;
    state.counters["meanMs"] = sum / double(runs);
}
BENCHMARK(BM_ThemeBuiltAtOnce)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
