// What people on paths cost a mission frame: one World::advance (physics included) of
// "Theme1" mission 2 as it ships, against the same mission with 40 more walkers going round
// closed paths along the street (path follower, walker behaviour, pose, kit character) and
// 20 more soldiers, half of them patrolling.
//
// Run from a release build: build/release/bench/bench_WalkersBench
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "kits/Enemy.h"
#include "kits/PathFollower.h"
#include "mission/GameManager.h"
#include "mission/HumanController.h"
#include "scenes/SceneRegistry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.f / 60.f;

std::unique_ptr<eng::World> mission(bool crowd) {
    auto w = std::make_unique<eng::World>();
    scenes::registerScenes(*w);
    // Mission 2: no first-mission help freezing the time once the briefing is closed.
    w->store().setInt("SelectedLevel", 2);
    w->loadSceneNow("Theme1");
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->CurLevelObj) return w;
    gm->call("ShowMission", false);
    eng::Object* level = gm->CurLevelObj.get();
    if (crowd) {
        for (int i = 0; i < 40; ++i) {
            kits::Enemy::Setup setup;
            setup.name = "CrowdWalker" + std::to_string(i);
            setup.civilian = i % 2 == 0;
            setup.deathByAnimation = true;
            setup.style =
                setup.civilian ? kits::Enemy::civilianStyle() : kits::Enemy::soldierStyle();
            const float x = (i % 4 - 1.5f) * 3.f;
            const float z = -40.f + (i / 4) * 18.f;
            const std::vector<eng::Vec3> loop = {
                {x, 0, z}, {x, 0, z + 14}, {x + 1.5f, 0, z + 14}, {x + 1.5f, 0, z}};
            kits::Enemy& e = kits::Enemy::create(*w, loop.front(), 0, setup, level);
            e.returnsFire = false;
            auto& mover = e.object().add<kits::PathFollower>();
            mover.points = loop;
            mover.closed = true;
            auto& hc = e.object().add<HumanController>();
            hc.WalkSpeed = 1 + i % 3; // walkers and runners
            hc.RunSpeed = 3;
        }
        for (int i = 0; i < 20; ++i) {
            kits::Enemy::Setup setup;
            setup.name = "CrowdSoldier" + std::to_string(i);
            const eng::Vec3 at((i % 5 - 2) * 2.5f, 0, 60.f + (i / 5) * 6.f);
            if (i % 2) setup.patrolPoints = {at, at + eng::Vec3(3, 0, 0)};
            kits::Enemy::create(*w, at, 180, setup, level);
        }
    }
    // Past the briefing and everyone's first steps.
    for (int i = 0; i < 60; ++i)
        w->advance(kFrame);
    return w;
}

void BM_MissionFrame(benchmark::State& state) {
    auto w = mission(state.range(0) != 0);
    for (auto _ : state)
        w->advance(kFrame);
    state.counters["behaviours"] = static_cast<double>(w->behaviourCount());
    state.SetLabel(state.range(0) ? "with 40 walkers and 20 soldiers" : "as it ships");
}

} // namespace

BENCHMARK(BM_MissionFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
