// The front end without dead ends, through the real binary: a replay after a mission started
// with the play button opens the same theme and mission, continue with a locked weapon on show
// says why and offers the owned one, and the menu's buttons take presses while they arrive.
#include "GameFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using e2e::GameRun;

namespace {

class FrontEnd : public e2e::GameFolder {
protected:
    int count(const std::string& line) const {
        const auto lines = log();
        return int(std::count(lines.begin(), lines.end(), line));
    }
    bool logged(const std::string& line) const { return count(line) > 0; }
};

// Mean difference per channel between two pictures over a box given in fractions of the size.
double meanDifference(const e2e::Png& a, const e2e::Png& b, double x0, double x1, double y0,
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

} // namespace

TEST_F(FrontEnd, AMissionStartedWithThePlayButtonIsReplayedInItsOwnTheme) {
    store()->setInt("LevelsUnlocked", 1); // as a first visit to the level page leaves it
    GameRun r = run({"--scene", "LevelSelection", "--fixed-dt", "0.02", "--frames", "1050",
                     "--input", e2e::scriptPath("replay_from_play_button.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The second tap on replay lands on the loading page: one replay, once.
    EXPECT_EQ(scenesOpened(), (std::vector<std::string>{"LevelSelection", "Loading", "Theme1",
                                                        "LevelComplete", "Loading", "Theme1"}));
    EXPECT_TRUE(logged("UnlockLevel2")) << "mission 1 was won";
    EXPECT_EQ(count("SelLevl1"), 2) << "the same mission both times";
    EXPECT_TRUE(logged("Replay: mission 1 is in Theme1, not in the stored theme 0"));
    auto s = store();
    EXPECT_EQ(s->getInt("SelectedLevel"), 1);
    EXPECT_FALSE(s->hasKey("SelectedTheme")) << "the play button and the replay store none";
    EXPECT_TRUE(e2e::readPng(dir + "/shots/complete.png").has_value());
}

TEST_F(FrontEnd, ContinueWithALockedWeaponOnShowSaysWhyAndOffersTheOwnedOne) {
    GameRun r = run({"--scene", "WeaponSelection", "--fixed-dt", "0.02", "--frames", "160",
                     "--input", e2e::scriptPath("locked_continue.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenesOpened(), (std::vector<std::string>{"WeaponSelection", "LevelSelection"}));
    EXPECT_TRUE(logged("pIndex2"));
    EXPECT_TRUE(logged("Continue: weapon 2 is locked; offering weapon 1"));
    EXPECT_TRUE(logged("UseOwnedWeapon 1"));
    EXPECT_EQ(store()->getInt("SelWeapon1"), 1);

    auto before = e2e::readPng(dir + "/shots/before_continue.png");
    auto notice = e2e::readPng(dir + "/shots/locked_notice.png");
    ASSERT_TRUE(before && notice);
    // The notice's card covers the middle of the screen.
    EXPECT_GT(meanDifference(*before, *notice, 0.3, 0.7, 0.35, 0.6), 15.0);
}

TEST_F(FrontEnd, APressOnAMenuButtonWhileItSlidesInIsTaken) {
    // The story has been told, so the menu opens on its buttons.
    store()->setString("StoryShown", "true");
    for (const char* script : {"menu_press_entering.txt", "menu_press_after_panel.txt"}) {
        SCOPED_TRACE(script);
        GameRun r = run({"--scene", "Menu", "--fixed-dt", "0.02", "--frames", "250", "--input",
                         e2e::scriptPath(script)});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(scenesOpened(), (std::vector<std::string>{"Menu", "WeaponSelection"}));
        // The press landed where the play button rests while its face was still away.
        auto shot = e2e::readPng(dir + "/shots/entering.png");
        ASSERT_TRUE(shot);
        const auto at = shot->at(310, 320);
        EXPECT_LT(at.g, 150) << "the green play button is not there yet";
    }
}
