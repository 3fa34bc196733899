// Frame CPU time of the front-end screens without rendering: one World::advance of the weapon
// shop (its stand turning, the money label written every frame) and of level selection with
// its 40 level buttons, each against a world with an empty scene. The ratio of a screen's time
// to the empty one's is what the screen itself costs per frame. The "WithDrawList" variants add
// the interface's draw list, which the renderer collects every frame on top of the advance;
// the "Rendered" variants add the whole offscreen render (CPU column: this thread's time).
#include "HeadlessDisplay.h"
#include "device/Renderer.h"
#include "engine/Camera.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "scenes/LevelSelectionScene.h"
#include "scenes/WeaponSelectionScene.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void runFrames(benchmark::State& state, const char* scene, eng::SceneBuilder builder,
               bool drawList = false) {
    eng::World w;
    w.registerScene(scene, std::move(builder));
    w.loadSceneNow(scene);
    // Past the start steps, entrance tweens and the level page's loading second.
    for (int i = 0; i < 120; ++i)
        w.advance(1.f / 60.f);
    std::vector<eng::UiDrawItem> items;
    for (auto _ : state) {
        w.advance(1.f / 60.f);
        if (drawList) {
            w.ui().collectDrawList(items);
            benchmark::DoNotOptimize(items.data());
        }
    }
    state.counters["behaviours"] = static_cast<double>(w.behaviourCount());
    if (drawList) state.counters["items"] = static_cast<double>(items.size());
}

void BM_FrameEmptyScene(benchmark::State& state) {
    runFrames(state, "Empty", [](eng::SceneBuild&) {});
}
BENCHMARK(BM_FrameEmptyScene)->Unit(benchmark::kMicrosecond);

void BM_FrameWeaponShop(benchmark::State& state) {
    runFrames(state, "WeaponSelection", scenes::buildWeaponSelection);
}
BENCHMARK(BM_FrameWeaponShop)->Unit(benchmark::kMicrosecond);

void BM_FrameLevelSelection(benchmark::State& state) {
    runFrames(state, "LevelSelection", scenes::buildLevelSelection);
}
BENCHMARK(BM_FrameLevelSelection)->Unit(benchmark::kMicrosecond);

void BM_FrameEmptySceneWithDrawList(benchmark::State& state) {
    runFrames(
        state, "Empty", [](eng::SceneBuild&) {}, true);
}
BENCHMARK(BM_FrameEmptySceneWithDrawList)->Unit(benchmark::kMicrosecond);

void BM_FrameWeaponShopWithDrawList(benchmark::State& state) {
    runFrames(state, "WeaponSelection", scenes::buildWeaponSelection, true);
}
BENCHMARK(BM_FrameWeaponShopWithDrawList)->Unit(benchmark::kMicrosecond);

void BM_FrameLevelSelectionWithDrawList(benchmark::State& state) {
    runFrames(state, "LevelSelection", scenes::buildLevelSelection, true);
}
BENCHMARK(BM_FrameLevelSelectionWithDrawList)->Unit(benchmark::kMicrosecond);

void renderFrames(benchmark::State& state, const char* scene, eng::SceneBuilder builder) {
    dev::Display* display = benchutil::headlessDisplay();
    if (!display) {
        state.SkipWithError("no headless display");
        return;
    }
    eng::World w;
    w.registerScene(scene, std::move(builder));
    w.loadSceneNow(scene);
    dev::Renderer renderer(*display);
    std::string error;
    if (!renderer.init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 120; ++i)
        w.advance(1.f / 60.f);
    renderer.render(w);
    display->present();
    for (auto _ : state) {
        w.advance(1.f / 60.f);
        renderer.render(w);
        display->present();
    }
    state.counters["drawCalls"] = renderer.stats().drawCalls;
}

void BM_RenderedEmptyScene(benchmark::State& state) {
    renderFrames(state, "Empty",
                 [](eng::SceneBuild& b) { b.world().create("Camera").add<eng::Camera>(); });
}
BENCHMARK(BM_RenderedEmptyScene)->Unit(benchmark::kMillisecond);

void BM_RenderedWeaponShop(benchmark::State& state) {
    renderFrames(state, "WeaponSelection", scenes::buildWeaponSelection);
}
BENCHMARK(BM_RenderedWeaponShop)->Unit(benchmark::kMillisecond);

void BM_RenderedLevelSelection(benchmark::State& state) {
    renderFrames(state, "LevelSelection", scenes::buildLevelSelection);
}
BENCHMARK(BM_RenderedLevelSelection)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
