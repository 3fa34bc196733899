// The road between scenes through the real binary: from the start through the front-end
// screens to mission 1 behind the loading screen's bar, and the ways on from the result pages.
#include "GameFolder.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "scenes/Rewards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using e2e::GameRun;
using e2e::runGame;

namespace {

class Flow : public e2e::GameFolder {};

bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

} // namespace

TEST_F(Flow, FromTheStartTheScreensLeadToMission1BehindAMovingBar) {
    GameRun r = run({"--frames", "420", "--input", e2e::scriptPath("flow_to_mission.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenesOpened(), (std::vector<std::string>{"Loading", "Menu", "WeaponSelection",
                                                        "LevelSelection", "Loading", "Theme1"}));

    // The fractions the loading screen logged while it loaded the theme scene.
    const auto lines = log();
    auto second = std::find(lines.begin(), lines.end(), "Scene opened: Loading");
    ASSERT_NE(second, lines.end());
    second = std::find(second + 1, lines.end(), "Scene opened: Loading");
    const auto mission = std::find(second, lines.end(), "Scene opened: Theme1");
    ASSERT_NE(mission, lines.end());
    std::vector<double> fractions;
    for (auto it = second; it != mission; ++it)
        if (isNumber(*it)) fractions.push_back(std::strtod(it->c_str(), nullptr));
    int moves = 0;
    for (std::size_t i = 1; i < fractions.size(); ++i) {
        EXPECT_GE(fractions[i], fractions[i - 1]);
        moves += fractions[i] > fractions[i - 1];
    }
    EXPECT_GE(moves, 5) << "the bar moves at least five times before the mission opens";
    EXPECT_LE(fractions.back(), 100.0);

    auto s = store();
    EXPECT_EQ(s->getInt("SelectedLevel"), 1);
    EXPECT_EQ(s->getInt("SelectedTheme"), 1) << "written after the load request, and still stored";
    EXPECT_EQ(s->getInt("SelWeapon1"), 1);
}

TEST_F(Flow, TheLevelCompletePageGrowsInAndNextOpensTheWeaponShopAfterTwoSeconds) {
    GameRun r = run({"--scene", "LevelComplete", "--level", "2", "--fixed-dt", "0.05", "--frames",
                     "80", "--input", e2e::scriptPath("result_complete.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenesOpened(), (std::vector<std::string>{"LevelComplete", "WeaponSelection"}));
    const auto lines = log();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ButtonSound"), lines.end());
    // Opened without a mission in this run: nothing is paid or unlocked.
    auto s = store();
    EXPECT_FALSE(s->hasKey("TotalMoney"));
    EXPECT_FALSE(s->hasKey("LevelsUnlocked"));

    auto growing = e2e::readPng(dir + "/shots/complete_growing.png");
    auto shown = e2e::readPng(dir + "/shots/complete.png");
    auto loading = e2e::readPng(dir + "/shots/complete_loading.png");
    ASSERT_TRUE(growing && shown && loading);
    // Left of the centre, on the board's "Reward" row: the board once it is full size.
    const auto board = shown->at(400, 340);
    const auto small = growing->at(400, 340);
    const auto page = loading->at(400, 340);
    EXPECT_NE(std::tie(board.r, board.g, board.b), std::tie(small.r, small.g, small.b))
        << "the board is still small at 0.4 s";
    EXPECT_NE(std::tie(board.r, board.g, board.b), std::tie(page.r, page.g, page.b))
        << "the loading page covers the board after the press";
}

TEST_F(Flow, TheLevelFailedPageOpensTheStoreSearchAndRetryLeadsToTheWeaponShop) {
    GameRun r = run({"--scene", "LevelFailed", "--level", "3", "--fixed-dt", "0.05", "--frames",
                     "70", "--input", e2e::scriptPath("result_failed.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenesOpened(), (std::vector<std::string>{"LevelFailed", "WeaponSelection"}));
    const auto lines = log();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Open URL: market://search?q=pub:LastShotGames"),
        lines.end());
    EXPECT_TRUE(fs::exists(dir + "/shots/failed.png"));
    auto s = store();
    EXPECT_EQ(s->getInt("SelectedLevel"), 3);
    EXPECT_FALSE(s->hasKey("TotalMoney"));
}

// Mean difference per channel between two pictures over a box given in fractions of the size.
static double meanDifference(const e2e::Png& a, const e2e::Png& b, double x0, double x1, double y0,
                             double y1) {
    double sum = 0;
    long n = 0;
    for (int y = int(a.height * y0); y < int(a.height * y1); y += 2)
        for (int x = int(a.width * x0); x < int(a.width * x1); x += 2) {
            auto p = a.at(x, y), q = b.at(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            n += 3;
        }
    return n ? sum / double(n) : 0;
}

TEST_F(Flow, AFirstEveningFromTheStoryToMission2WithTheWeaponBoughtFromMission1sPay) {
    // No options: the game starts on "Loading", which opens "Menu" and, on this fresh store,
    // the story. Everything after that is a tap on a named button (and mission 1's shot).
    GameRun r = run({"--fixed-dt", "0.02", "--frames", "1580", "--input",
                     e2e::scriptPath("first_evening.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenesOpened(),
              (std::vector<std::string>{"Loading", "Menu", "WeaponSelection", "LevelSelection",
                                        "Loading", "Theme1", "LevelComplete", "WeaponSelection",
                                        "LevelSelection", "Loading", "Theme1"}));
    const auto lines = log();
    auto has = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    };
    const int pay = scenes::levelRewards()[0] + scenes::levelBonuses()[0];
    for (const std::string& l :
         std::vector<std::string>{"SelGun1", "EnemyKilled1", "rchd", "UnlockLevel2",
                                  "Buy1" + std::to_string(pay), "Buy2", "SelGun2", "SelLevl2"})
        EXPECT_TRUE(has(l)) << l;
    for (const auto& l : lines)
        EXPECT_EQ(l.rfind("Error:", 0), std::string::npos) << l;

    auto s = store();
    EXPECT_EQ(s->getString("StoryShown"), "true");
    EXPECT_EQ(s->getInt("TotalMoney"), 0) << "mission 1's pay went on the weapon";
    EXPECT_EQ(s->getString("PWepStatus2"), "Unlocked");
    EXPECT_EQ(s->getInt("SelWeapon1"), 2);
    EXPECT_EQ(s->getInt("SelectedLevel"), 2);
    EXPECT_EQ(s->getInt("LevelsUnlocked"), 2);

    // Another model is in the player's hands in mission 2 than in mission 1.
    auto before = e2e::readPng(dir + "/shots/mission1_held.png");
    auto after = e2e::readPng(dir + "/shots/mission2_held.png");
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(e2e::readPng(dir + "/shots/shop_bought.png").has_value());
    // The lower right of the picture, where the weapon in hand is.
    EXPECT_GT(meanDifference(*before, *after, 5 / 8.0, 13 / 16.0, 3 / 4.0, 1.0), 20.0);
}

TEST_F(Flow, EachWayOfLosingShowsItsOwnReasonOnTheFailedPage) {
    // Shooting a civilian in mission 1, letting mission 2's fleeing target get away, and dying
    // twice in mission 1: each run ends on the failed page with a screenshot of it.
    struct Case {
        const char* script;
        const char* level;
        const char* frameTime;
        const char* frames;
        const char* logLine; // a line the run must log before the page opens
    };
    const Case cases[] = {
        {"lose_civilian_mission1.txt", "1", "0.02", "2150", "EnemyKilled0"},
        {"lose_fleeing_mission2.txt", "2", "0.02", "1260", "Reached"},
        {"die_twice_mission1.txt", "1", "0.05", "2700", "Scene opened: Theme1"},
    };
    std::vector<e2e::Png> pages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        fs::remove(dir + "/game.log");
        fs::remove(dir + "/store.db");
        fs::remove(dir + "/shots/failed.png");
        GameRun r = run({"--scene", "Theme1", "--level", c.level, "--fixed-dt", c.frameTime,
                         "--frames", c.frames, "--input", e2e::scriptPath(c.script)});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(scenesOpened(), (std::vector<std::string>{"Theme1", "LevelFailed"}));
        const auto lines = log();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.logLine), lines.end());
        EXPECT_EQ(store()->getInt("TotalMoney"), 0) << "a lost mission pays nothing";
        auto page = e2e::readPng(dir + "/shots/failed.png");
        ASSERT_TRUE(page);
        pages.push_back(*page);
    }
    // The same page, the reason line differs: the title band is alike in every pair, the band
    // of the reason is not.
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (std::size_t j = i + 1; j < pages.size(); ++j) {
            SCOPED_TRACE(std::to_string(i) + " and " + std::to_string(j));
            EXPECT_LT(meanDifference(pages[i], pages[j], 0.2, 0.8, 0.08, 0.22), 1.0);
            EXPECT_GT(meanDifference(pages[i], pages[j], 0.25, 0.75, 0.49, 0.58), 4.0);
        }
}

TEST_F(Flow, Mission5IsWonByChargingAndCollectingThePowerCell) {
    store()->setInt("LevelsUnlocked", 5);
    GameRun r = run({"--scene", "Theme1", "--level", "5", "--fixed-dt", "0.05", "--frames", "1140",
                     "--input", e2e::scriptPath("cell_mission5.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenesOpened(), (std::vector<std::string>{"Theme1", "LevelComplete"}));
    const auto lines = log();
    const auto at = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) - lines.begin();
    };
    EXPECT_LT(at("ActivateCell"), at("CollectCell"));
    EXPECT_LT(at("CollectCell"), at("Scene opened: LevelComplete"));
    EXPECT_LT(at("Scene opened: LevelComplete"), std::ptrdiff_t(lines.size()));
    auto s = store();
    EXPECT_EQ(s->getInt("TotalMoney"), scenes::levelRewards()[4] + scenes::levelBonuses()[4]);
    EXPECT_EQ(s->getInt("LevelsUnlocked"), 6);
    EXPECT_TRUE(e2e::readPng(dir + "/shots/charging.png").has_value());
}

TEST_F(Flow, DyingTwiceInMission1EndsOnTheFailedPage) {
    // The script asks for the revive every two seconds; only the one offer takes the tap, the
    // others find no revive button and say so.
    GameRun r = run({"--scene", "Theme1", "--level", "1", "--fixed-dt", "0.05", "--frames", "2700",
                     "--input", e2e::scriptPath("die_twice_mission1.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenesOpened(), (std::vector<std::string>{"Theme1", "LevelFailed"}));
    const auto lines = log();
    const std::string miss = "tap-on SavePopUp/saveAndResume: no active object by that name";
    const auto missed = std::count(lines.begin(), lines.end(), miss);
    EXPECT_EQ(missed, 61) << "62 revive taps, one of them on the offer";
    // Each tap is followed by a pose line 0.01 s later; the tap that took the offer logged no
    // miss. Revived with full health and a moment of protection, the player stands in the
    // gunman's fire for well over 5 s (three more taps, 6 s) before the failed page opens.
    int posesAfterRevive = -1;
    bool lastWasMiss = false;
    for (const auto& line : lines) {
        if (line == "Scene opened: LevelFailed") break;
        if (line == miss) lastWasMiss = true;
        if (line.rfind("Pose ", 0) == 0) {
            if (posesAfterRevive >= 0) ++posesAfterRevive;
            if (posesAfterRevive < 0 && !lastWasMiss) posesAfterRevive = 0;
            lastWasMiss = false;
        }
    }
    EXPECT_GE(posesAfterRevive, 3) << "the revived player lasted at least 6 s under fire";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("EnemyKilled", 0) == 0; }),
              0);
    auto s = store();
    EXPECT_EQ(s->getInt("TotalMoney"), 0) << "a lost mission pays nothing";
    EXPECT_TRUE(e2e::readPng(dir + "/shots/failed.png").has_value());
}

TEST_F(Flow, WinningMission1PaysItsRewardAndUnlocksMission2) {
    // As left by a first visit to the level selection screen.
    store()->setInt("LevelsUnlocked", 1);
    GameRun r = run({"--scene", "Theme1", "--level", "1", "--fixed-dt", "0.02", "--frames", "650",
                     "--input", e2e::scriptPath("win_mission1.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenesOpened(), (std::vector<std::string>{"Theme1", "LevelComplete"}));
    const auto lines = log();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "EnemyKilled1"), lines.end());
    auto s = store();
    EXPECT_EQ(s->getInt("TotalMoney"), scenes::levelRewards()[0] + scenes::levelBonuses()[0]);
    EXPECT_EQ(s->getInt("LevelsUnlocked"), 2);
    EXPECT_TRUE(e2e::readPng(dir + "/shots/won.png").has_value());
}
