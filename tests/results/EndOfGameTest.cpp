// The end of the game on the real scenes: winning the last mission opens nothing past it, the
// next button still leads to the shop, and the level page afterwards shows every mission open
// with the play button on the last one.
#include "ResultsFixture.h"

#include "TapOn.h"
#include "frontend/LevelButton.h"
#include "frontend/LevelSelection.h"
#include "scenes/Rewards.h"

#include "engine/SettingsStore.h"

namespace {

struct EndOfGame : ResultsFixture {
    EndOfGame() {
        // The last theme scene may not be in this build yet; the level page only needs its name.
        if (!world.hasScene(lastTheme)) world.registerScene(lastTheme, [](eng::SceneBuild&) {});
    }
    const std::string lastTheme = "Theme" + std::to_string(scenes::kMissionCount / 5);
};

TEST_F(EndOfGame, WinningTheLastMissionOpensNothingPastItAndNextLeadsToTheShop) {
    const int last = scenes::kMissionCount;
    world.store().setInt("SelectedLevel", last);
    world.store().setInt("LevelsUnlocked", last);
    world.store().setInt("TotalMoney", 1000);
    playMission(9);
    world.log().clear();
    openPage("LevelComplete");
    EXPECT_EQ(world.store().getInt("LevelsUnlocked"), last);
    EXPECT_EQ(world.log().count("UnlockLevel"), 0u);
    EXPECT_EQ(world.log().count("mission " + std::to_string(last) + " is the last"), 1u);
    EXPECT_EQ(world.store().getInt("TotalMoney"),
              1000 + scenes::levelRewards().back() + scenes::levelBonuses().back())
        << "the last mission pays like any other";

    tapOn("Next");
    runFor(2.1f);
    EXPECT_EQ(opened.back(), "WeaponSelection");
}

TEST_F(EndOfGame, AfterTheLastWinTheLevelPageShowsEveryMissionOpenAndPlaysTheLast) {
    // 41 is what a store from before the cap holds after the last win; both read the same.
    for (int stored : {scenes::kMissionCount, scenes::kMissionCount + 1}) {
        SCOPED_TRACE(stored);
        world.setStore(eng::SettingsStore::inMemory());
        world.store().setInt("LevelsUnlocked", stored);
        openPage("LevelSelection");
        LevelSelection* screen = LevelSelection::instance.get();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->curSet(), 7) << "the page opens on the last set";
        // A set's buttons show their state once the set comes on screen: page through all.
        int open = 0;
        screen->ChangeSet(-7);
        for (int set = 0; set < 8; ++set) {
            world.advance(frame);
            for (LevelButton* b : world.findAll<LevelButton>(false)) {
                ASSERT_NE(b->unlockBtn.get(), nullptr);
                open += b->unlockBtn->activeSelf();
                // Only the mission the play button plays may be lit.
                if (b->ActiveBtn->activeSelf()) {
                    EXPECT_EQ(b->LevelNum, scenes::kMissionCount);
                }
            }
            screen->ChangeSet(1);
        }
        EXPECT_EQ(open, scenes::kMissionCount);
        EXPECT_EQ(world.store().getInt("LevelsUnlocked"), stored) << "the page writes nothing";

        runFor(1.1f); // past the level page's loading page
        testutil::tapOn(world, "GotoLevel");
        world.advance(frame);
        EXPECT_EQ(world.store().getInt("SelectedLevel"), scenes::kMissionCount);
        EXPECT_EQ(Loading::LevelToLoad, lastTheme);
        EXPECT_EQ(world.sceneName(), "Loading");
    }
}

} // namespace
