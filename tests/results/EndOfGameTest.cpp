// The end of the game on the real scenes: winning the last mission opens nothing past it, the
// next button still leads to the shop, and the level page afterwards shows every mission open
// and played, none of them next, with the play button on the last one.
#include "ResultsFixture.h"

#include "TapOn.h"
#include "frontend/LevelButton.h"
#include "frontend/LevelSelection.h"
#include "scenes/Rewards.h"

#include "engine/SettingsStore.h"

#include <vector>

namespace {

struct EndOfGame : ResultsFixture {
    EndOfGame() {
        // The last theme scene may not be in this build yet; the level page only needs its name.
        if (!world.hasScene(lastTheme)) world.registerScene(lastTheme, [](eng::SceneBuild&) {});
    }
    const std::string lastTheme = "Theme" + std::to_string(scenes::kMissionCount / 5);

    struct Cards {
        int open = 0;
        std::vector<int> lit; // the levels shown as the next to play
    };
    // Opens the level page and pages through every set: a set's buttons show their state once
    // the set comes on screen.
    Cards levelPage() {
        Cards cards;
        openPage("LevelSelection");
        LevelSelection* screen = LevelSelection::instance.get();
        EXPECT_NE(screen, nullptr);
        if (!screen) return cards;
        EXPECT_EQ(screen->curSet(), 7) << "the page opens on the last set";
        screen->ChangeSet(-7);
        for (int set = 0; set < 8; ++set) {
            world.advance(frame);
            for (LevelButton* b : world.findAll<LevelButton>(false)) {
                EXPECT_NE(b->unlockBtn.get(), nullptr);
                EXPECT_NE(b->ActiveBtn.get(), nullptr);
                if (!b->unlockBtn.get() || !b->ActiveBtn.get()) continue;
                cards.open += b->unlockBtn->activeSelf();
                if (b->ActiveBtn->activeSelf()) cards.lit.push_back(b->LevelNum);
            }
            screen->ChangeSet(1);
        }
        return cards;
    }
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

    EXPECT_EQ(world.store().getInt("FinalLevelWon"), last) << "the win is remembered";

    tapOn("Next");
    runFor(2.1f);
    EXPECT_EQ(opened.back(), "WeaponSelection");

    // Back on the level page every mission is played: the last one is no longer the next.
    const Cards cards = levelPage();
    EXPECT_EQ(cards.open, last);
    EXPECT_TRUE(cards.lit.empty()) << "mission " << cards.lit.front() << " shown as next";
}

TEST_F(EndOfGame, AfterTheLastWinTheLevelPageShowsEveryMissionPlayedAndPlaysTheLast) {
    const int last = scenes::kMissionCount;
    struct Case {
        const char* what;
        int unlocked;
        int finalWon; // 0: key missing
        std::vector<int> lit;
    } cases[] = {
        {"the last mission won", last, last, {}},
        {"a store from before the won mark: the last mission open, still to win", last, 0, {last}},
        // What a store from before the cap holds after the last win; it reads as won.
        {"one past the last", last + 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.setStore(eng::SettingsStore::inMemory());
        world.store().setInt("LevelsUnlocked", c.unlocked);
        if (c.finalWon) world.store().setInt("FinalLevelWon", c.finalWon);
        const Cards cards = levelPage();
        EXPECT_EQ(cards.open, last);
        EXPECT_EQ(cards.lit, c.lit);
        EXPECT_EQ(world.store().getInt("LevelsUnlocked"), c.unlocked) << "the page writes nothing";
        EXPECT_EQ(world.store().getInt("FinalLevelWon"), c.finalWon);

        runFor(1.1f); // past the level page's loading page
        testutil::tapOn(world, "GotoLevel");
        world.advance(frame);
        EXPECT_EQ(world.store().getInt("SelectedLevel"), last);
        EXPECT_EQ(Loading::LevelToLoad, lastTheme);
        EXPECT_EQ(world.sceneName(), "Loading");
    }
}

} // namespace
