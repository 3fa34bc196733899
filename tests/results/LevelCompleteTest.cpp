// The level complete page: payout and unlocking, its labels and score board, the pages it
// leads to, and what it does without a mission behind it.
#include "ResultsFixture.h"

#include "results/LevelComplete.h"
#include "scenes/Rewards.h"

#include "engine/SettingsStore.h"

#include "WalCommits.h"

#include <climits>

#include <filesystem>

#include <unistd.h>

namespace {

using LevelCompletePage = ResultsFixture;

// Checks the page opened as "LevelComplete" by comparing the settings store, the score board texts
// and the log before and after it opens. A typical test fills SelectedLevel, LevelsUnlocked and
// TotalMoney, calls playMission so that a controller holds a kill count, and then opens the page,
// which pays and unlocks while opening. The store and the finished mission therefore have to be in
// place before the page is opened. Expected sums come from the reward and bonus tables through two
// helpers that turn a mission number starting at 1 into an index starting at 0.
int reward(int mission) {
    return scenes::levelRewards().at(std::size_t(mission - 1));
}
int bonus(int mission) {
    return scenes::levelBonuses().at(std::size_t(mission - 1));
}

// The sizes are asserted first, so a table that is too short ends the test before the loop reads
// past its end.
TEST(Rewards, EveryMissionHasAPositiveRewardAndBonus) {
    ASSERT_EQ(scenes::levelRewards().size(), std::size_t(scenes::kMissionCount));
    ASSERT_EQ(scenes::levelBonuses().size(), std::size_t(scenes::kMissionCount));
    for (int m = 1; m <= scenes::kMissionCount; ++m) {
        EXPECT_GT(reward(m), 0) << m;
        EXPECT_GT(bonus(m), 0) << m;
    }
}

struct PayoutCase {
    const char* what;
    int selected;
    // Doubles as the "before" value: an unlock is expected exactly when unlockedAfter differs from
    // it.
    int unlocked; // 0: key missing
    int moneyBefore;
    int kills;
    int unlockedAfter;     // 0: key still missing
    int finalWonAfter = 0; // 0: "FinalLevelWon" not written
};

// An unlock needs the selected mission to equal the stored LevelsUnlocked: 4 with 4 gives 5, while
// 2 with 5 stays 5. The last mission with an equal stored value keeps that value and writes
// FinalLevelWon instead. With one more than the last stored there is no match, so neither key
// changes, but the pay is still added.
TEST_F(LevelCompletePage, PaysEveryWinAndUnlocksOnlyAfterTheNewestMission) {
    const PayoutCase cases[] = {
        {"first mission, first win", 1, 1, 0, 3, 2},
        {"a middle mission that is the newest", 4, 4, 300, 5, 5},
        {"replay of an old mission", 2, 5, 300, 1, 5},
        {"the last mission there is: nothing past it opens, the end is remembered",
         scenes::kMissionCount, scenes::kMissionCount, 10, 7, scenes::kMissionCount,
         scenes::kMissionCount},
        {"a store from before the cap, one past the last", scenes::kMissionCount,
         scenes::kMissionCount + 1, 10, 7, scenes::kMissionCount + 1},
        {"a store without LevelsUnlocked", 3, 0, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs an empty store, because missing keys are part of what is checked. The
        // FinalLevelWon written by the last-mission row would otherwise still be there in the next
        // row, which expects it absent.
        world.setStore(eng::SettingsStore::inMemory());
        world.store().setInt("SelectedLevel", c.selected);
        // Writing 0 here would create the key and make the hasKey check below fail, so the row
        // with 0 leaves it out.
        if (c.unlocked) world.store().setInt("LevelsUnlocked", c.unlocked);
        world.store().setInt("TotalMoney", c.moneyBefore);
        playMission(c.kills);
        // Cleared after the mission, so the counts below cover only what opening the page logs.
        world.log().clear();
        openPage("LevelComplete");

        const int r = reward(c.selected), b = bonus(c.selected);
        EXPECT_EQ(world.store().getInt("TotalMoney"), c.moneyBefore + r + b);
        if (c.unlockedAfter) {
            EXPECT_EQ(world.store().getInt("LevelsUnlocked"), c.unlockedAfter);
        } else {
            EXPECT_FALSE(world.store().hasKey("LevelsUnlocked"));
        }
        if (c.finalWonAfter) {
            EXPECT_EQ(world.store().getInt("FinalLevelWon"), c.finalWonAfter);
        } else {
            EXPECT_FALSE(world.store().hasKey("FinalLevelWon"));
        }
        // For 1 to 2 this is true; for the replay, 5 to 5, and for the missing key, 0 to 0, it is
        // false.
        const bool unlocks = c.unlockedAfter != c.unlocked;
        EXPECT_EQ(world.log().count("UnlockLevel" + std::to_string(c.unlockedAfter)),
                  unlocks ? 1u : 0u);
        // The count above looks for one mission number only. The bare prefix also covers an unlock
        // reported under a different number.
        if (!unlocks) {
            EXPECT_EQ(world.log().count("UnlockLevel"), 0u);
        }

        EXPECT_EQ(text("ScoreBoard/LevelText"), std::to_string(c.selected));
        // The figures are expected with two leading spaces, unlike LevelText, which is the bare
        // number.
        EXPECT_EQ(text("ScoreBoard/AlienCountText"), "  " + std::to_string(c.kills));
        EXPECT_EQ(text("ScoreBoard/RewardText"), "  " + std::to_string(r));
        EXPECT_EQ(text("ScoreBoard/BonusText"), "  " + std::to_string(b));
        EXPECT_EQ(text("ScoreBoard/TotalRewardText"), "  " + std::to_string(r + b));
    }
}

// Uses written-out numbers instead of table lookups, so a changed table entry for mission 1 stops
// the test at its asserts. The mission is an old one with no kills, and still pays in full: 300 +
// 100 + 50 = 450.
TEST_F(LevelCompletePage, TheBoardShowsTheFiguresOfTheWonMission) {
    // Mission 1 pays 100 and 50.
    ASSERT_EQ(reward(1), 100);
    ASSERT_EQ(bonus(1), 50);
    world.store().setInt("SelectedLevel", 1);
    world.store().setInt("LevelsUnlocked", 3);
    world.store().setInt("TotalMoney", 300);
    playMission(0);
    openPage("LevelComplete");
    EXPECT_EQ(text("ScoreBoard/AlienCountText"), "  0");
    EXPECT_EQ(text("ScoreBoard/RewardText"), "  100");
    EXPECT_EQ(text("ScoreBoard/BonusText"), "  50");
    EXPECT_EQ(text("ScoreBoard/TotalRewardText"), "  150");
    EXPECT_EQ(world.store().getInt("TotalMoney"), 450);
}

// The first win finds 6 equal to the stored 6 and raises it to 7. The second finds 6 against 7, so
// it opens nothing but pays again. TotalMoney is never set beforehand, so the expected sum counts
// from 0.
TEST_F(LevelCompletePage, WinningTheSameMissionTwicePaysTwice) {
    world.store().setInt("SelectedLevel", 6);
    world.store().setInt("LevelsUnlocked", 6);
    for (int i = 0; i < 2; ++i) {
        playMission(4);
        openPage("LevelComplete");
    }
    EXPECT_EQ(world.store().getInt("TotalMoney"), 2 * (reward(6) + bonus(6)));
    EXPECT_EQ(world.store().getInt("LevelsUnlocked"), 7) << "the second win is of an old mission";
}

// Uses a real store file, because the number of commits in its write-ahead log shows whether the
// page's changes are written together. The two rows cover both kinds of progress that go with the
// pay: a raised LevelsUnlocked, and FinalLevelWon.
TEST_F(LevelCompletePage, TheUnlockAndThePayAreOneCommit) {
    const int last = scenes::kMissionCount;
    struct Case {
        const char* what;
        int mission;
        int unlockedAfter;
        int finalWonAfter;
    } cases[] = {
        {"the newest mission", 2, 3, 0},
        {"the last mission, which ends the game", last, last, last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        const auto dir = std::filesystem::temp_directory_path() /
                         ("lastshot-results-commit-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        const std::string path = (dir / "progress.db").string();
        world.setStore(eng::SettingsStore::open(path, world.log()));
        world.store().setInt("SelectedLevel", c.mission);
        world.store().setInt("LevelsUnlocked", c.mission);
        world.store().setInt("TotalMoney", 40);
        playMission(2);
        // Taken after the setup writes and the mission, so the difference below holds only the
        // commits made by opening the page.
        const int before = testing_support::walCommits(path);
        openPage("LevelComplete");
        EXPECT_EQ(testing_support::walCommits(path) - before, 1)
            << "a kill between two commits would keep the unlock or the end and lose the pay";
        world.setStore(eng::SettingsStore::inMemory()); // closes the file

        // Reading through a second store object shows what reached the file, not what the first
        // one held in memory.
        eng::Log log;
        auto reopened = eng::SettingsStore::open(path, log);
        EXPECT_EQ(reopened->getInt("LevelsUnlocked"), c.unlockedAfter);
        // For the first row the expected 0 stands for a key that was not written.
        EXPECT_EQ(reopened->getInt("FinalLevelWon"), c.finalWonAfter);
        EXPECT_EQ(reopened->getInt("TotalMoney"), 40 + reward(c.mission) + bonus(c.mission));
        // The store has to let go of its file before the directory is deleted.
        reopened.reset();
        std::filesystem::remove_all(dir);
    }
}

// Mission 1 pays 150, and 2147483600 + 150 is 103 more than INT_MAX (2147483647), so the sum has
// to stop at the limit instead of overflowing. LevelsUnlocked is also at the limit, where adding
// one would overflow; mission 1 does not match it, so it stays.
TEST_F(LevelCompletePage, MoneyAtTheTopOfTheRangeStaysThere) {
    world.setStore(eng::SettingsStore::inMemory());
    world.store().setInt("SelectedLevel", 1);
    world.store().setInt("LevelsUnlocked", INT_MAX);
    world.store().setInt("TotalMoney", 2147483600);
    playMission(1);
    openPage("LevelComplete");
    EXPECT_EQ(world.store().getInt("TotalMoney"), INT_MAX);
    EXPECT_EQ(world.store().getInt("LevelsUnlocked"), INT_MAX);
}

TEST_F(LevelCompletePage, TheMoneyAndTheUnlockSurviveReopeningTheStoreFile) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("lastshot-results-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "progress.db").string();
    world.setStore(eng::SettingsStore::open(path, world.log()));
    // Without a file behind the store, reopening it below would prove nothing.
    ASSERT_TRUE(world.store().isPersistent());
    world.store().setInt("SelectedLevel", 2);
    world.store().setInt("LevelsUnlocked", 2);
    world.store().setInt("TotalMoney", 40);
    playMission(2);
    openPage("LevelComplete");
    world.setStore(eng::SettingsStore::inMemory()); // closes the file

    eng::Log log;
    auto reopened = eng::SettingsStore::open(path, log);
    EXPECT_EQ(reopened->getInt("TotalMoney"), 40 + reward(2) + bonus(2));
    EXPECT_EQ(reopened->getInt("LevelsUnlocked"), 3);
    EXPECT_EQ(reopened->getInt("SelectedLevel"), 2);
    reopened.reset();
    std::filesystem::remove_all(dir);
}

// Samples the growth at three points: after one frame, about halfway, and just past one second.
// The extra first frame puts the last sample beyond the end, so the scale can be compared for
// equality with the original.
TEST_F(LevelCompletePage, TheScoreBoardGrowsFromNothingToItsOwnScaleInOneSecond) {
    world.store().setInt("SelectedLevel", 1);
    playMission(1);
    ASSERT_TRUE(world.loadSceneNow("LevelComplete"));
    eng::Object* board = world.find("ScoreBoard");
    ASSERT_NE(board, nullptr);
    // Copied before the first frame, because the page sets the board to zero scale once it runs
    // and the target size could no longer be read from it.
    const eng::Vec3 own = board->localScale();
    world.advance(frame);
    EXPECT_LT(board->localScale().x, 0.01f) << "drawn at zero scale from the first frame";
    runFor(0.5f);
    EXPECT_GT(board->localScale().x, 0.f);
    EXPECT_LT(board->localScale().x, own.x);
    runFor(0.5f);
    EXPECT_FLOAT_EQ(board->localScale().x, own.x);
    EXPECT_FLOAT_EQ(board->localScale().y, own.y);
}

// Leaves out playMission, so no controller exists when the page opens. Selected and unlocked are
// both 3, which would open mission 4 after a real win; here it must not.
TEST_F(LevelCompletePage, WithoutAControllerInThisRunItShowsZerosAndPaysNothing) {
    world.store().setInt("SelectedLevel", 3);
    world.store().setInt("LevelsUnlocked", 3);
    world.store().setInt("TotalMoney", 90);
    openPage("LevelComplete");
    EXPECT_EQ(world.log().count("no mission controller"), 1u);
    EXPECT_EQ(world.store().getInt("TotalMoney"), 90);
    EXPECT_EQ(world.store().getInt("LevelsUnlocked"), 3);
    for (const char* l : {"AlienCountText", "RewardText", "BonusText", "TotalRewardText"})
        EXPECT_EQ(text(std::string("ScoreBoard/") + l), "  0") << l;
}

// With LevelsUnlocked also one past the last mission, the selected mission equals the newest, so
// the equality alone would allow an unlock. The missing table entry has to prevent the unlock, the
// pay and FinalLevelWon, while the kill count is still shown.
TEST_F(LevelCompletePage, AMissionWithoutARewardEntryPaysNothingWithALogLine) {
    const int past = scenes::kMissionCount + 1;
    // Also when a hand-edited store has it open: a mission past the last is not the end.
    for (int unlocked : {2, past}) {
        SCOPED_TRACE(unlocked);
        world.setStore(eng::SettingsStore::inMemory());
        world.log().clear();
        world.store().setInt("SelectedLevel", past);
        world.store().setInt("LevelsUnlocked", unlocked);
        world.store().setInt("TotalMoney", 90);
        playMission(3);
        openPage("LevelComplete");
        EXPECT_EQ(world.log().count("no reward for mission " + std::to_string(past)), 1u);
        EXPECT_EQ(world.store().getInt("TotalMoney"), 90);
        EXPECT_EQ(world.store().getInt("LevelsUnlocked"), unlocked);
        EXPECT_FALSE(world.store().hasKey("FinalLevelWon"));
        EXPECT_EQ(text("ScoreBoard/AlienCountText"), "  3");
        EXPECT_EQ(text("ScoreBoard/TotalRewardText"), "  0");
    }
}

// LevelsUnlocked gets the same bad number, so a plain equality check would match and turn -3 into
// -2. The expected result is one log line, an unchanged store and a page that can still be left.
TEST_F(LevelCompletePage, ASelectedLevelOfZeroOrLessLogsOnceAndChangesNothingStored) {
    for (int bad : {0, -3}) {
        SCOPED_TRACE(bad);
        world.store().setInt("SelectedLevel", bad);
        world.store().setInt("LevelsUnlocked", bad);
        world.store().setInt("TotalMoney", 500);
        playMission(2);
        // The log is emptied after the mission so that the single expected line must come from the
        // page.
        world.log().clear();
        openPage("LevelComplete");
        EXPECT_EQ(world.log().count("SelectedLevel " + std::to_string(bad)), 1u);
        EXPECT_EQ(world.store().getInt("TotalMoney"), 500);
        EXPECT_EQ(world.store().getInt("LevelsUnlocked"), bad);
        EXPECT_EQ(world.sceneName(), "LevelComplete");
        EXPECT_TRUE(world.find("Next")->activeInHierarchy()) << "the ways on are still there";
    }
}

} // namespace
