// Frame cost of a mission: "Theme1" mission 1 in play (briefing closed, time running, the
// player standing in the street) against the same world with the scene emptied (every object
// destroyed, one camera left). Arg 0 times World::advance alone, the CPU work of physics,
// behaviours, routines and tweens; arg 1 adds the offscreen render of the frame, so it also
// holds Mesa's software rasteriser, which a phone's GPU does instead.
#include "HeadlessDisplay.h"
#include "device/Display.h"
#include "device/Renderer.h"

#include "controls/InputControl.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"
#include "mission/GameManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ThemeContent.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

dev::Display* display() {
    return benchutil::headlessDisplay();
}

// Mission 1 with the briefing closed and the first-mission help tapped away, a second in.
void openMission(eng::World& w) {
    scenes::registerScenes(w);
    w.store().setInt("SelectedLevel", 1);
    w.store().setInt("SelWeapon1", 1);
    w.loadSceneNow("Theme1");
    if (GameManager* gm = GameManager::instance.get()) gm->call("ShowMission", false);
    for (int i = 0; i < 60; ++i) {
        w.input().beginFrame();
        if (i == 10) w.input().touchDown(7, {640, 360});
        if (i == 11) w.input().touchUp(7, {640, 360});
        w.advance(1.f / 60.f);
    }
}

void emptyScene(eng::World& w) {
    openMission(w);
    for (eng::Object* r : w.roots())
        r->destroy();
    w.advance(1.f / 60.f);
    auto& cam = w.create("Camera");
    cam.add<eng::Camera>();
    w.advance(1.f / 60.f);
}

void BM_MissionFrame(benchmark::State& state) {
    const bool emptied = state.range(0) != 0;
    const bool render = state.range(1) != 0;
    eng::World w;
    if (emptied)
        emptyScene(w);
    else
        openMission(w);
    std::unique_ptr<dev::Renderer> renderer;
    if (render) {
        if (!display()) {
            state.SkipWithError("no headless display");
            return;
        }
        renderer = std::make_unique<dev::Renderer>(*display());
        std::string error;
        if (!renderer->init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer->render(w);
        display()->present();
    }
    for (auto _ : state) {
        w.input().beginFrame();
        w.advance(1.f / 60.f);
        if (renderer) {
            renderer->render(w);
            display()->present();
        }
    }
    state.counters["objects"] = double(w.roots().size());
    state.counters["timeScale"] = w.timeScale();
    if (renderer) state.counters["drawCalls"] = renderer->stats().drawCalls;
    state.SetLabel(emptied ? "emptied" : "mission 1");
}
BENCHMARK(BM_MissionFrame)
    ->ArgNames({"emptied", "render"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// The busiest mission of each theme (the fifth: the most hostiles at once) in a fight: the
// briefing closed, a burst of fire so every hostile is alerted and shooting, then the world's
// frames timed alone. Arg: the level, the fifth of each theme the game ships. A burst, not a
// held trigger: five seconds of fire into a crowd ends a mission with a civilian down, and the
// frames timed would be the failed page's. The player is shielded from damage for the run. A
// run whose mission ended or froze (a revive offer)
// while it was timed reports an error instead of a figure.
void BM_ThemeBusiestMissionFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::string theme = "Theme" + std::to_string((level - 1) / 5 + 1);
    eng::World w;
    scenes::registerScenes(w);
    w.store().setInt("SelectedLevel", level);
    w.store().setInt("SelWeapon1", 1);
    w.loadSceneNow(theme);
    if (GameManager* gm = GameManager::instance.get()) gm->call("ShowMission", false);
    for (int i = 0; i < 120; ++i) {
        w.input().beginFrame();
        if (i == 30 || i == 45)
            if (eng::Object* player = w.find("Player")) {
                if (auto* ic = player->get<InputControl>()) ic->call("Fire", i == 30);
                // The hostiles' shots still fly and hit; they only leave the player standing,
                // so the timed frames are the fight's and not a revive offer's.
                if (auto* fps = player->get<kits::FpsPlayer>()) fps->protect(60.f);
            }
        w.advance(1.f / 60.f);
    }
    for (auto _ : state) {
        w.input().beginFrame();
        w.advance(1.f / 60.f);
    }
    state.counters["objects"] = double(w.roots().size());
    state.SetLabel(w.sceneName() + " level " + std::to_string(level));
    if (w.sceneName() != theme || w.timeScale() != 1.f)
        state.SkipWithError(("the mission ended or froze while it was timed: " + w.sceneName() +
                             " time scale " + std::to_string(w.timeScale()))
                                .c_str());
}
BENCHMARK(BM_ThemeBusiestMissionFrame)
    ->ArgName("level")
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (const scenes::ThemeContent* t : scenes::themeContents())
            b->Arg(t->firstLevel + 4);
        // The finale's leader gets away within the timed window, which ends that mission; the
        // mission before it holds the last set's second-largest fight.
        b->Arg(scenes::themeContents().back()->firstLevel + 3);
    })
    ->Iterations(300) // five seconds of the fight, before it can end
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
