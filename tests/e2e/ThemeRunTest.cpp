// Every theme through the real program: from the level page, its power-cell mission opens
// behind the loading bar, the briefing shows its text, the cell is charged and collected, and
// the run ends on "LevelComplete" with the mission's reward and the next mission on disk. The
// cell mission of each theme is found in its content table, so a new theme is run here as soon
// as it is in the registry. And the end of the game: winning the last mission with every
// mission open keeps "LevelsUnlocked" where it is.
#include "GameFolder.h"

#include "scenes/Rewards.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ThemeContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>

namespace {

struct CellRun {
    std::string theme;
    int level = 0; // the cell mission, counted across the game
};

// The first mission with a power cell in each theme after the first (whose cell mission the
// flow tests run already).
std::vector<CellRun> cellRuns() {
    std::vector<CellRun> out;
    for (const scenes::ThemeContent* t : scenes::themeContents()) {
        if (t->firstLevel == 1) continue;
        for (std::size_t m = 0; m < t->missions.size(); ++m)
            if (t->missions[m].cell) {
                out.push_back({t->name, t->firstLevel + static_cast<int>(m)});
                break;
            }
    }
    return out;
}

bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

void PrintTo(const CellRun& c, std::ostream* os) {
    *os << c.theme << " mission " << c.level;
}

class ThemeRun : public e2e::GameFolder, public ::testing::WithParamInterface<CellRun> {
protected:
    // What a player does: taps the level, reads the briefing and starts, stands in the cell
    // and charges it, takes a revive if one is offered, and collects the cell once it is full.
    // Taps on things not on screen just log that they found nothing.
    std::string writeScript(int level) {
        const std::string path = dir + "/cell.txt";
        std::ofstream f(path);
        f << "1.30 tap-on Level (" << level << ")\n";
        f << "3.50 screenshot shots/briefing.png\n";
        char line[96];
        for (double t = 4.0; t < 10; t += 0.5) {
            std::snprintf(line, sizeof line, "%.2f tap-on MissionObjects/ShowMission\n", t);
            f << line;
        }
        for (double t = 4.5; t < 12; t += 1) {
            std::snprintf(line, sizeof line, "%.2f tap-on CellActivator\n", t);
            f << line;
        }
        for (double t = 12; t < 120; t += 1) {
            std::snprintf(line, sizeof line, "%.2f tap-on SavePopUp/saveAndResume\n", t);
            f << line;
            std::snprintf(line, sizeof line, "%.2f tap-on CellCollector\n", t + 0.5);
            f << line;
        }
        return path;
    }
    e2e::GameRun play(int level, int unlocked) {
        store()->setInt("LevelsUnlocked", unlocked);
        return run({"--scene", "LevelSelection", "--fixed-dt", "0.05", "--frames", "2400",
                    "--input", writeScript(level)});
    }
    std::ptrdiff_t at(const std::vector<std::string>& lines, const std::string& l) const {
        return std::find(lines.begin(), lines.end(), l) - lines.begin();
    }
};

TEST_P(ThemeRun, FromTheLevelPageBehindTheBarToLevelCompleteWithTheRewardOnDisk) {
    const CellRun& c = GetParam();
    e2e::GameRun r = play(c.level, c.level);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenesOpened(),
              (std::vector<std::string>{"LevelSelection", "Loading", c.theme, "LevelComplete"}));

    const auto lines = log();
    const auto loading = std::find(lines.begin(), lines.end(), "Scene opened: Loading");
    const auto mission = std::find(loading, lines.end(), "Scene opened: " + c.theme);
    ASSERT_NE(mission, lines.end());
    std::vector<double> fractions;
    for (auto it = loading; it != mission; ++it)
        if (isNumber(*it)) fractions.push_back(std::strtod(it->c_str(), nullptr));
    int moves = 0;
    for (std::size_t i = 1; i < fractions.size(); ++i) {
        EXPECT_GE(fractions[i], fractions[i - 1]);
        moves += fractions[i] > fractions[i - 1];
    }
    EXPECT_GE(moves, 3) << "the bar moves while the theme loads";
    const int inTheme = (c.level - 1) % 5 + 1;
    EXPECT_LT(at(lines, "SelLevl" + std::to_string(inTheme)), at(lines, "ActivateCell"));
    EXPECT_LT(at(lines, "ActivateCell"), at(lines, "CollectCell"));
    EXPECT_LT(at(lines, "CollectCell"), at(lines, "Scene opened: LevelComplete"));
    EXPECT_LT(at(lines, "UnlockLevel" + std::to_string(c.level + 1)), std::ptrdiff_t(lines.size()));

    // The briefing's text box: light letters on the dark panel (none without a text).
    auto brief = e2e::readPng(dir + "/shots/briefing.png");
    ASSERT_TRUE(brief.has_value());
    int lit = 0;
    for (int y = 250; y < 390; ++y)
        for (int x = 300; x < 980; ++x) {
            const auto p = brief->at(x, y);
            lit += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(lit, 2000) << "the briefing shows its text";

    auto s = store();
    const auto i = std::size_t(c.level - 1);
    EXPECT_EQ(s->getInt("TotalMoney"), scenes::levelRewards()[i] + scenes::levelBonuses()[i]);
    EXPECT_EQ(s->getInt("LevelsUnlocked"), c.level + 1);
    EXPECT_EQ(s->getInt("SelectedLevel"), c.level);
    EXPECT_EQ(s->getInt("SelectedTheme"), (c.level - 1) / 5 + 1);
}

// Named so the arm64 lane, which runs no whole missions, leaves it out.
INSTANTIATE_TEST_SUITE_P(CellMissions, ThemeRun, ::testing::ValuesIn(cellRuns()),
                         [](const ::testing::TestParamInfo<CellRun>& info) {
                             return info.param.theme;
                         });

// The last mission of the game, once its theme is in the registry: won with every mission
// open, it pays, "LevelsUnlocked" stays at the last mission and the win is remembered.
TEST_F(ThemeRun, WinningTheLastMissionKeepsLevelsUnlockedAtTheLast) {
    const int last = scenes::kMissionCount;
    const std::string theme = "Theme" + std::to_string((last - 1) / 5 + 1);
    const auto& all = scenes::themeContents();
    const auto t = std::find_if(all.begin(), all.end(),
                                [&](const scenes::ThemeContent* c) { return c->name == theme; });
    if (t == all.end()) GTEST_SKIP() << theme << " is not in this build yet";
    ASSERT_TRUE((*t)->missions.back().cell) << "the finale is won here by its power cell";
    e2e::GameRun r = play(last, last);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenesOpened(),
              (std::vector<std::string>{"LevelSelection", "Loading", theme, "LevelComplete"}));
    const auto lines = log();
    EXPECT_LT(at(lines, "CollectCell"), at(lines, "Scene opened: LevelComplete"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("UnlockLevel", 0) == 0; }),
              0);
    auto s = store();
    EXPECT_EQ(s->getInt("LevelsUnlocked"), last);
    EXPECT_EQ(s->getInt("FinalLevelWon"), last) << "the level page shows it played";
    EXPECT_EQ(s->getInt("TotalMoney"),
              scenes::levelRewards().back() + scenes::levelBonuses().back());
}

} // namespace
