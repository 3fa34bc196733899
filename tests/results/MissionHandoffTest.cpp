// From a real "Theme1" mission to the result pages: the loading screen opens the theme scene,
// the mission controller is told what the character kit would tell it (kills, a civilian's
// death, the player's death, an escaped target), and the page that opens reads its record
// after the mission scene is gone. Payout and unlock land in a store file that is reopened.
#include "ResultsFixture.h"

#include "scenes/Rewards.h"

#include "engine/Input.h"
#include "engine/SettingsStore.h"

#include <filesystem>
#include <functional>

#include <unistd.h>

namespace {

struct MissionHandoff : ResultsFixture {
    MissionHandoff() {
        dir = std::filesystem::temp_directory_path() /
              ("lastshot-handoff-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        world.setStore(eng::SettingsStore::open((dir / "progress.db").string(), world.log()));
    }
    ~MissionHandoff() override {
        world.setStore(eng::SettingsStore::inMemory());
        std::filesystem::remove_all(dir);
    }
    void step() {
        world.input().beginFrame();
        world.advance(frame);
    }
    // Through the loading screen into mission 1, past its briefing and its first-mission help.
    GameManager& startMission1() {
        world.store().setInt("SelectedLevel", 1);
        Loading::LevelToLoad = "Theme1";
        EXPECT_TRUE(world.loadSceneNow("Loading"));
        for (int i = 0; i < 200 && world.sceneName() != "Theme1"; ++i)
            step();
        EXPECT_EQ(world.sceneName(), "Theme1");
        step();
        GameManager* gm = GameManager::instance.get();
        EXPECT_NE(gm, nullptr);
        gm->call("ShowMission", false); // the briefing's START button
        step();
        // A tap past the first-mission help.
        world.input().beginFrame();
        world.input().touchDown(1, {640, 360});
        world.advance(frame);
        world.input().beginFrame();
        world.input().touchUp(1, {640, 360});
        world.advance(frame);
        EXPECT_GT(world.timeScale(), 0.f) << "the mission runs";
        return *gm;
    }
    void runUntil(const std::string& scene, float seconds) {
        for (float t = 0; t < seconds && world.sceneName() != scene; t += frame)
            step();
    }
    std::unique_ptr<eng::SettingsStore> reopen() {
        world.setStore(eng::SettingsStore::inMemory());
        return eng::SettingsStore::open((dir / "progress.db").string(), quiet);
    }

    std::filesystem::path dir;
    eng::Log quiet;
};

TEST_F(MissionHandoff, WinningMission1PaysItsRewardAndUnlocksMission2InTheStoreFile) {
    world.store().setInt("LevelsUnlocked", 1);
    world.store().setInt("TotalMoney", 20);
    GameManager& gm = startMission1();
    const int target = gm.TargetKills;
    ASSERT_GE(target, 1);
    for (int i = 0; i < target; ++i)
        gm.enemyKilled(); // the kit's report of each death
    runUntil("LevelComplete", 10.f);
    ASSERT_EQ(world.sceneName(), "LevelComplete");
    step();
    EXPECT_EQ(text("ScoreBoard/AlienCountText"), "  " + std::to_string(target));
    EXPECT_EQ(text("ScoreBoard/LevelText"), "1");
    EXPECT_TRUE(world.log().contains("UnlockLevel2"));

    auto stored = reopen();
    EXPECT_EQ(stored->getInt("TotalMoney"),
              20 + scenes::levelRewards()[0] + scenes::levelBonuses()[0]);
    EXPECT_EQ(stored->getInt("LevelsUnlocked"), 2);
}

struct LossCase {
    const char* what;
    std::function<void(GameManager&)> lose;
    const char* line;
};

TEST_F(MissionHandoff, LosingMission1EachWayShowsItsReasonAndStoresNothing) {
    const LossCase cases[] = {
        {"a civilian killed", [](GameManager& gm) { gm.civilianKilled(); },
         "You Killed an innocent!"},
        {"the player dead for good, the revive given up",
         [](GameManager& gm) {
             gm.playerOutOfHealth(); // the revive offer
             gm.call("LetHimDie");   // its give-up control
         },
         "You have been killed!"},
        {"a target escaped",
         [](GameManager& gm) {
             gm.FailReason = failReason::TargetMissed; // what a fleeing target or a bomber sets
             gm.LevelFail();
         },
         "Target Escaped!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.store().setInt("LevelsUnlocked", 3);
        world.store().setInt("TotalMoney", 75);
        c.lose(startMission1());
        runUntil("LevelFailed", 5.f);
        ASSERT_EQ(world.sceneName(), "LevelFailed");
        step();
        EXPECT_EQ(text("ReasonPanel/Description"), c.line);
        EXPECT_EQ(text("ReasonPanel/LevelText"), "1");
        EXPECT_EQ(world.store().getInt("TotalMoney"), 75);
        EXPECT_EQ(world.store().getInt("LevelsUnlocked"), 3);
    }
}

} // namespace
