// "Theme1" played through: a test-only pilot sits on the player and does what a player's thumbs
// do — closes the briefing, taps past the first-mission help, turns toward a hostile of the
// mission through the player's input record, and holds the fire control while on target. Like
// a player who read the briefing it takes a fleeing target first, and waits for a bomber to
// come close, then zooms and shoots it in the head; it never aims at a civilian. Each mission
// must end in "LevelComplete" with its kill target in EnemiesKilled and no civilian hit; a
// pilot that never aims must die twice and end in "LevelFailed" with PlayerDead.
#include "Pilot.h"
#include "mission/GameManager.h"
#include "scenes/Missions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using pilot::Flight;

class Theme1Missions : public ::testing::TestWithParam<int> {};

TEST_P(Theme1Missions, PilotWinsTheMission) {
    const int mission = GetParam();
    const int target = scenes::theme1Missions()[static_cast<std::size_t>(mission - 1)].targetKills;
    Flight f(mission, true);
    ASSERT_NE(f.pilot, nullptr);
    f.fly(120.f);
    EXPECT_EQ(f.w.sceneName(), "LevelComplete");
    ASSERT_NE(GameManager::instance.record(), nullptr);
    EXPECT_EQ(GameManager::instance.record()->EnemiesKilled, target);
    EXPECT_EQ(GameManager::instance.record()->FailReason, failReason::TimOut);
    EXPECT_EQ(f.w.log().count("EnemyKilled"), static_cast<std::size_t>(target));
}

INSTANTIATE_TEST_SUITE_P(EachMission, Theme1Missions, ::testing::Values(1, 2, 3, 4, 5));

TEST(Theme1Death, PilotThatNeverAimsDiesTwice) {
    // Mission 5: no one there can end the mission but the soldiers.
    Flight f(5, false);
    ASSERT_NE(f.pilot, nullptr);
    f.fly(300.f);
    EXPECT_EQ(f.w.sceneName(), "LevelFailed");
    EXPECT_EQ(f.revives, 1) << "one revive offer, then the final death";
    ASSERT_NE(GameManager::instance.record(), nullptr);
    EXPECT_EQ(GameManager::instance.record()->FailReason, failReason::PlayerDead);
    EXPECT_TRUE(GameManager::instance.record()->PlayerDead);
}

TEST(Theme1Cell, ChargingAndCollectingTheCellWinsMission5WithoutAKill) {
    Flight f(5, true);
    ASSERT_NE(f.pilot, nullptr);
    f.pilot->cellRunner = true;
    f.fly(120.f);
    EXPECT_EQ(f.w.sceneName(), "LevelComplete");
    EXPECT_EQ(f.w.log().count("ActivateCell"), 1u);
    EXPECT_EQ(f.w.log().count("CollectCell"), 1u);
    ASSERT_NE(GameManager::instance.record(), nullptr);
    EXPECT_EQ(GameManager::instance.record()->EnemiesKilled, 0);
    EXPECT_EQ(GameManager::instance.record()->FailReason, failReason::TimOut);
}

TEST(Theme1Load, BuildsInTheBackgroundOverSeveralFrames) {
    eng::World w;
    scenes::registerScenes(w);
    w.store().setInt("SelectedLevel", 4);
    auto load = w.loadSceneAsync("Theme1");
    std::vector<float> seen;
    for (int i = 0; i < 50 && !load->isDone; ++i) {
        w.advance(1.f / 30.f);
        seen.push_back(load->progress);
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_FALSE(load->failed);
    EXPECT_GE(seen.size(), 4u) << "one slice per frame";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(w.sceneName(), "Theme1");
    ASSERT_TRUE(GameManager::instance.live());
    EXPECT_EQ(GameManager::instance->SelectedLevel, 4);
    EXPECT_EQ(GameManager::instance->TargetKills, scenes::theme1Missions()[3].targetKills);
    EXPECT_NE(w.find("LevelCamera"), nullptr);
}
