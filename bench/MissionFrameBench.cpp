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
#include "mission/GameManager.h"
#include "scenes/SceneRegistry.h"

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
// briefing closed, the fire control held so every hostile is alerted and shooting, then the
// world's frames timed alone. Arg: the level, 5 for "Theme1", 10, 15 and 20 for the others.
void BM_ThemeBusiestMissionFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    eng::World w;
    scenes::registerScenes(w);
    w.store().setInt("SelectedLevel", level);
    w.store().setInt("SelWeapon1", 1);
    w.loadSceneNow("Theme" + std::to_string((level - 1) / 5 + 1));
    if (GameManager* gm = GameManager::instance.get()) gm->call("ShowMission", false);
    for (int i = 0; i < 120; ++i) {
        w.input().beginFrame();
        if (i == 30)
            if (eng::Object* player = w.find("Player"))
                if (auto* ic = player->get<InputControl>()) ic->call("Fire", true);
        w.advance(1.f / 60.f);
    }
    for (auto _ : state) {
        w.input().beginFrame();
        w.advance(1.f / 60.f);
    }
    state.counters["objects"] = double(w.roots().size());
    state.SetLabel(w.sceneName() + " level " + std::to_string(level));
}
BENCHMARK(BM_ThemeBusiestMissionFrame)
    ->ArgName("level")
    ->Arg(5)
    ->Arg(10)
    ->Arg(15)
    ->Arg(20)
    ->Iterations(300) // five seconds of the fight, before it can end
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
