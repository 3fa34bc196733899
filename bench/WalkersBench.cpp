// What people on paths cost a mission frame: one World::advance (physics included) of
// "Theme1" mission 2 as it ships, against the same mission with 10, 40 and 160 characters
// added: two in three walkers going round small closed paths along the street (path
// follower, walker behaviour, pose, kit character, a mark for the hostile ones), one in three
// soldiers, half of them patrolling. Each added character's share of the frame is reported
// as usPerAdded against the run without any; it should not grow with their number.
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

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.f / 60.f;

std::unique_ptr<eng::World> mission(int added) {
    auto w = std::make_unique<eng::World>();
    scenes::registerScenes(*w);
    // Mission 2: no first-mission help freezing the time once the briefing is closed.
    w->store().setInt("SelectedLevel", 2);
    w->loadSceneNow("Theme1");
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->CurLevelObj) return w;
    gm->call("ShowMission", false);
    eng::Object* level = gm->CurLevelObj.get();
    int walkers = 0, soldiers = 0;
    for (int i = 0; i < added; ++i) {
        if (i % 3 != 2) {
            const int k = walkers++;
            kits::Enemy::Setup setup;
            setup.name = "CrowdWalker" + std::to_string(k);
            setup.civilian = k % 2 == 0;
            setup.deathByAnimation = true;
            setup.style =
                setup.civilian ? kits::Enemy::civilianStyle() : kits::Enemy::soldierStyle();
            // Rows of small loops 4.5 m apart, so a bigger crowd is longer, not denser.
            const float x = (k % 4 - 1.5f) * 3.f;
            const float z = -60.f + (k / 4) * 4.5f;
            const std::vector<eng::Vec3> loop = {
                {x, 0, z}, {x, 0, z + 3}, {x + 1.5f, 0, z + 3}, {x + 1.5f, 0, z}};
            kits::Enemy& e = kits::Enemy::create(*w, loop.front(), 0, setup, level);
            e.returnsFire = false;
            auto& mover = e.object().add<kits::PathFollower>();
            mover.points = loop;
            mover.closed = true;
            auto& hc = e.object().add<HumanController>();
            hc.WalkSpeed = 1 + k % 3; // walkers and runners
            hc.RunSpeed = 3;
        } else {
            const int k = soldiers++;
            kits::Enemy::Setup setup;
            setup.name = "CrowdSoldier" + std::to_string(k);
            const eng::Vec3 at((k % 5 - 2) * 2.5f, 0, 70.f + (k / 5) * 3.f);
            if (k % 2) setup.patrolPoints = {at, at + eng::Vec3(2, 0, 0)};
            kits::Enemy::create(*w, at, 180, setup, level);
        }
    }
    // Past the briefing and everyone's first steps.
    for (int i = 0; i < 60; ++i)
        w->advance(kFrame);
    return w;
}

void BM_MissionFrame(benchmark::State& state) {
    static double baseUs = 0; // the run without added characters, which goes first
    const int added = static_cast<int>(state.range(0));
    auto w = mission(added);
    for (auto _ : state)
        w->advance(kFrame);
    state.counters["behaviours"] = static_cast<double>(w->behaviourCount());
    // The mean frame, by hand, for the share of each added character.
    const auto start = std::chrono::steady_clock::now();
    const int n = 200;
    for (int i = 0; i < n; ++i)
        w->advance(kFrame);
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count() /
        n;
    if (added == 0) baseUs = us;
    if (added > 0) state.counters["usPerAdded"] = (us - baseUs) / added;
    state.SetLabel(added ? "with " + std::to_string(added) + " added" : "as it ships");
}

} // namespace

BENCHMARK(BM_MissionFrame)->Arg(0)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
