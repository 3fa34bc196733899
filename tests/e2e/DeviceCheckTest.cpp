// The "DeviceCheck" scene through the real binary: taps reach the topmost button only, two
// fingers keep their phases, keys and mouse buttons press the same control as a finger,
// slider and toggle respond, screenshots show the widgets where they are laid out, and a
// headless run with the same input writes the same log.
#include "GameRun.h"
#include "RunFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using e2e::GameRun;
using e2e::runGame;

namespace {

// Each run writes game.log and the helpers read it again on every call, so they describe the
// latest run that has finished.
class DeviceCheck : public e2e::RunFolder {
protected:
    // A headless DeviceCheck run with a script; the log goes to a file in the work folder.
    GameRun play(const std::string& script, int frames, std::vector<std::string> extra = {}) {
        // The fixed time step and seed leave the input script as what varies between runs;
        // comparing two whole logs relies on that.
        std::vector<std::string> args{"--headless",
                                      "--scene",
                                      "DeviceCheck",
                                      "--fixed-dt",
                                      "0.05",
                                      "--frames",
                                      std::to_string(frames),
                                      "--store",
                                      dir + "/store.db",
                                      "--log",
                                      dir + "/game.log",
                                      "--seed",
                                      "7"};
        // An empty script name means a run without input, used by the tests that only look at a
        // picture.
        if (!script.empty()) {
            args.push_back("--input");
            args.push_back(e2e::scriptPath(script));
        }
        args.insert(args.end(), extra.begin(), extra.end());
        return runGame(args, dir);
    }
    std::vector<std::string> log() const { return e2e::lines(e2e::readFile(dir + "/game.log")); }
    // Compares whole lines, so "Fire 1" is not satisfied by "Fire 10". The log is kept in a local
    // because begin and end must come from the same vector.
    bool logHas(const std::string& line) const {
        auto l = log();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // Counts lines that start with the prefix. Callers pass the trailing space, as in "Fire ", so
    // that the whole first word has to match.
    int logCount(const std::string& prefix) const {
        auto l = log();
        return int(std::count_if(l.begin(), l.end(),
                                 [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
};

// The limits leave room for shading: (200, 40, 40) passes, while (200, 100, 40) fails on green.
bool reddish(e2e::Png::Pixel p) {
    return p.r > 150 && p.g < 90 && p.b < 90;
}
// Green may go up to 129 here, against 89 for red, so a lighter blue still passes.
bool bluish(e2e::Png::Pixel p) {
    return p.b > 150 && p.r < 90 && p.g < 130;
}

} // namespace

TEST_F(DeviceCheck, ATapReachesTheTopButtonAndNotTheOneBeneath) {
    GameRun r = play("device_taps.txt", 30);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(logHas("Scene opened: DeviceCheck"));
    EXPECT_TRUE(logHas("Fire 1")) << "the tap where the buttons overlap";
    EXPECT_TRUE(logHas("Reload 1")) << "the tap on the part of Reload that Fire leaves free";
    EXPECT_TRUE(logHas("Fire 2")) << "tap-on Canvas/Fire";
    // The button's lines carry a running number, so finding 1 and 2 does not rule out a third
    // press; the count does.
    EXPECT_EQ(logCount("Fire "), 2);
    EXPECT_EQ(logCount("Reload "), 1) << "the overlap tap must not fall through to Reload";
    // A tap on a name that is not there is only logged: the run still ended with status 0.
    EXPECT_TRUE(logHas("tap-on Canvas/Nothing: no active object by that name"));
    EXPECT_TRUE(fs::exists(dir + "/shots/after.png")) << "a script screenshot in a new folder";
}

TEST_F(DeviceCheck, TwoFingersGiveTwoTouchesWithTheirOwnPhases) {
    GameRun r = play("two_fingers.txt", 12);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> touches;
    for (auto& l : log())
        if (l.rfind("Touch ", 0) == 0) touches.push_back(l);
    // Script pixels are top-left; the game's are bottom-left on the 720-pixel-high screen.
    const std::vector<std::string> expected = {
        "Touch 1 Began 700 70 of 2",  "Touch 2 Began 640 570 of 2", "Touch 1 Moved 740 60 of 2",
        "Touch 2 Ended 640 570 of 2", "Touch 1 Ended 740 60 of 1",
    };
    // The whole list is compared, so order, positions and totals all matter. A touch still counts
    // in the frame where it ends: finger 2 ends "of 2", and finger 1, alone by then, ends "of 1".
    EXPECT_EQ(touches, expected);
    EXPECT_EQ(logCount("Fire "), 0);
    EXPECT_EQ(logCount("Reload "), 0);
}

TEST_F(DeviceCheck, AKeyAndAMouseButtonPressTheControlAFingerPresses) {
    GameRun r = play("keyboard_mouse.txt", 20);
    ASSERT_EQ(r.status, 0) << r.err;
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(logHas("Fire " + std::to_string(i))) << i;
    // Four kinds of input give four presses in one shared numbering; a press reported twice would
    // push the count to five or more.
    EXPECT_EQ(logCount("Fire "), 4) << "left ctrl, mouse 0, the named button Fire, and a finger";
    EXPECT_EQ(logCount("Reload "), 0);
    // If keys or the mouse were also passed on as touches, they would add lines here.
    EXPECT_EQ(logCount("Touch "), 2) << "only the finger is a touch";
}

TEST_F(DeviceCheck, SliderAndToggleAnswerTaps) {
    GameRun r = play("widgets.txt", 14);
    ASSERT_EQ(r.status, 0) << r.err;
    // Without a Volume line this stays -1 and fails the lower bound. With several, the last one
    // wins; the 7 skips the characters of "Volume ".
    float volume = -1;
    for (auto& l : log())
        if (l.rfind("Volume ", 0) == 0) volume = std::strtof(l.c_str() + 7, nullptr);
    EXPECT_GT(volume, 0.1f) << "a press on the left quarter of the track";
    EXPECT_LT(volume, 0.4f);
    EXPECT_TRUE(logHas("Mute on"));
    EXPECT_TRUE(logHas("Mute off"));
}

TEST_F(DeviceCheck, TheScreenshotShowsTheSceneAndTheWidgetsWhereTheyAreLaidOut) {
    GameRun r = play("", 3, {"--screenshot", "final.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto png = e2e::readPng(dir + "/final.png");
    ASSERT_TRUE(png) << "no readable PNG";
    // Size is asserted first because the samples below use fixed coordinates that must lie inside
    // the picture.
    ASSERT_EQ(png->width, 1280);
    ASSERT_EQ(png->height, 720);

    // Not blank: many distinct colors.
    std::vector<int> seen;
    for (int y = 0; y < 720; y += 9)
        for (int x = 0; x < 1280; x += 13) {
            auto p = png->at(x, y);
            // Keeps the top four bits of each channel, so tiny shade differences do not count as
            // new colors. For example (200, 100, 50) becomes 12, 6, 3 and packs to 0xC63.
            seen.push_back((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
        }
    // unique removes only neighbouring duplicates, so the samples must be sorted first.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_GT(seen.size(), 40u);

    // Top-left pixel coordinates, as read off the picture.
    EXPECT_TRUE(reddish(png->at(600, 430))) << "Fire, right of where it overlaps Reload";
    EXPECT_TRUE(reddish(png->at(320, 550))) << "the overlap shows Fire, drawn on top";
    EXPECT_TRUE(bluish(png->at(170, 600))) << "Reload, where Fire leaves it free";
    EXPECT_FALSE(reddish(png->at(640, 600))) << "nothing red below Fire's bottom edge";
    EXPECT_FALSE(bluish(png->at(480, 600))) << "nothing blue right of Reload";
    // These compare channels with each other instead of fixed values, so a change in brightness
    // alone does not fail them.
    const auto sky = png->at(640, 120), grass = png->at(640, 700);
    EXPECT_GT(sky.b, sky.r) << "sky above";
    EXPECT_GT(grass.g, grass.r) << "ground below";
    EXPECT_GT(grass.g, grass.b);
}

TEST_F(DeviceCheck, TheSizeOptionSetsTheFrameAndTheCanvasScalesByHeight) {
    GameRun r = play("", 2, {"--size", "2400x1080", "--screenshot", "wide.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The points are those of the 1280x720 test, scaled by 1080 / 720 = 1.5 and measured from the
    // bottom. Fire at (600, 430) lies 290 above the bottom edge, which gives x 900 and height 435.
    auto png = e2e::readPng(dir + "/wide.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 2400);
    EXPECT_EQ(png->height, 1080);
    // 1.5 pixels a canvas unit; the buttons hang from the bottom-left corner.
    EXPECT_TRUE(reddish(png->at(900, 1080 - 435))) << "Fire";
    // Likewise (170, 600) lies 120 above the bottom edge, which gives x 255 and height 180.
    EXPECT_TRUE(bluish(png->at(255, 1080 - 180))) << "Reload";
}

TEST_F(DeviceCheck, TheSameInputGivesTheSameLog) {
    GameRun first = play("device_taps.txt", 30);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto a = log();
    // The first log is already held in a. Removing the file ensures that the second read cannot
    // return the first run's lines; store.db stays, so the second run starts with what the first
    // left there.
    fs::remove(dir + "/game.log");
    GameRun second = play("device_taps.txt", 30);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(log(), a);
    // Two empty logs would also be equal, so the comparison needs this to mean something.
    EXPECT_FALSE(a.empty());
}
