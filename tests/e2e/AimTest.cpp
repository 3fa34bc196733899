// Aiming through the real program, read from its pose lines: the same drag turns the view the
// same angle at 30, 60 and 120 frames a second; a drag along the zoom slider zooms and turns
// nothing; a drag through the zoomed view moves the target by the same share of the screen as
// the same drag unzoomed does; and the first mission's help panels come in order.
#include "GameRun.h"
#include "RunFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using e2e::GameRun;
using e2e::runGame;

namespace {

struct Pose {
    double heading = 0, pitch = 0, fov = 0;
};

// "Pose X Y Z heading H pitch P fov F" lines of the log, in order.
std::vector<Pose> poses(const std::string& logPath) {
    std::vector<Pose> out;
    for (const auto& line : e2e::lines(e2e::readFile(logPath))) {
        if (line.rfind("Pose ", 0) != 0) continue;
        std::istringstream in(line.substr(5));
        double x, y, z;
        std::string h, p, f;
        Pose pose;
        if (in >> x >> y >> z >> h >> pose.heading >> p >> pose.pitch >> f >> pose.fov)
            out.push_back(pose);
    }
    return out;
}

double turn(const Pose& a, const Pose& b) {
    return std::remainder(b.heading - a.heading, 360.0);
}

class Aim : public e2e::RunFolder {
protected:
    std::vector<Pose> play(const std::string& script, const std::string& dt, int frames,
                           const std::string& tag) {
        const std::string log = dir + "/" + tag + ".log";
        GameRun r =
            runGame({"--headless", "--fixed-dt", dt, "--frames", std::to_string(frames), "--scene",
                     "Theme1", "--level", "1", "--store", dir + "/" + tag + ".db", "--input",
                     e2e::scriptPath(script), "--log", log},
                    dir);
        EXPECT_EQ(r.status, 0) << r.err;
        return poses(log);
    }
};

} // namespace

TEST_F(Aim, TheSameDragTurnsTheSameAngleAtThirtySixtyAndOneHundredTwentyFramesASecond) {
    struct Rate {
        const char* dt;
        int frames;
    };
    std::vector<double> yaw, pitch;
    for (const Rate& r :
         {Rate{"0.0333333333", 105}, Rate{"0.0166666667", 210}, Rate{"0.0083333333", 420}}) {
        SCOPED_TRACE(r.dt);
        const auto p = play("aim_drag.txt", r.dt, r.frames, std::to_string(r.frames));
        ASSERT_EQ(p.size(), 2u);
        yaw.push_back(turn(p[0], p[1]));
        pitch.push_back(p[1].pitch - p[0].pitch);
    }
    EXPECT_GT(yaw[1], 10.0) << "a drag to the right turns the view right";
    EXPECT_LT(pitch[1], -0.5) << "and a drag down tips it down";
    for (int i : {0, 2}) {
        EXPECT_NEAR(yaw[i], yaw[1], 0.02 * yaw[1]) << "frame rate " << i;
        EXPECT_NEAR(pitch[i], pitch[1], 0.02 * std::abs(pitch[1])) << "frame rate " << i;
    }
}

TEST_F(Aim, TheZoomSliderZoomsWithoutTurningAndAZoomedDragCrossesTheSameShareOfTheScreen) {
    const auto plain = play("aim_nudge.txt", "0.0166666667", 210, "plain");
    ASSERT_EQ(plain.size(), 2u);
    const auto zoomed = play("aim_zoom.txt", "0.0166666667", 210, "zoomed");
    ASSERT_EQ(zoomed.size(), 3u);

    // The slider: the view narrowed, and neither heading nor pitch moved.
    EXPECT_LT(zoomed[1].fov, zoomed[0].fov - 10.0) << "the slider zoomed in further";
    EXPECT_NEAR(turn(zoomed[0], zoomed[1]), 0.0, 0.05);
    EXPECT_NEAR(zoomed[1].pitch, zoomed[0].pitch, 0.05);

    // The drag: a point near the middle crosses tan(turn) / tan(fov / 2) of the half screen.
    auto share = [](double turnDegrees, double fov) {
        return std::tan(turnDegrees * M_PI / 180.0) / std::tan(fov * M_PI / 360.0);
    };
    const double plainShare = share(turn(plain[0], plain[1]), plain[0].fov);
    const double zoomedShare = share(turn(zoomed[1], zoomed[2]), zoomed[1].fov);
    EXPECT_GT(plainShare, 0.02) << "the drag turned the view";
    EXPECT_NEAR(zoomedShare, plainShare, 0.03 * plainShare);
    EXPECT_LT(turn(zoomed[1], zoomed[2]), 0.5 * turn(plain[0], plain[1]))
        << "zoomed, the same drag turns the view less";
}

// The first mission teaches its controls in order through the real program: the first-mission
// panel after the briefing, then how to shoot, then, 2 s after the first shot, how to switch.
TEST_F(Aim, TheFirstMissionShowsItsHelpPanelsInOrder) {
    const std::string log = dir + "/help.log";
    GameRun r = runGame({"--headless", "--fixed-dt", "0.05", "--frames", "100", "--scene", "Theme1",
                         "--level", "1", "--store", dir + "/help.db", "--input",
                         e2e::scriptPath("first_mission_help.txt"), "--log", log},
                        dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> misses;
    for (const auto& line : e2e::lines(e2e::readFile(log)))
        if (line.rfind("tap-on ", 0) == 0 && line.find("no active object") != std::string::npos)
            misses.push_back(line.substr(7, line.find(':') - 7));
    // Of the eight taps, the ones on NewHelp and on the switch help at 4 s found their panel.
    EXPECT_EQ(misses,
              (std::vector<std::string>{"GameCanvas/Help3", "GameCanvas/Help4", "GameCanvas/Help3",
                                        "GameCanvas/Help4", "GameCanvas/Help4"}));
    // The shooting help darkens its band above the crosshair until the first shot.
    auto shown = e2e::readPng(dir + "/shots/shoot_help.png");
    auto gone = e2e::readPng(dir + "/shots/after_shot.png");
    ASSERT_TRUE(shown && gone);
    auto brightness = [](const e2e::Png& p) {
        double sum = 0;
        int n = 0;
        for (int y = p.height * 250 / 720; y < p.height * 320 / 720; y += 2)
            for (int x = p.width * 420 / 1280; x < p.width * 860 / 1280; x += 2) {
                const auto c = p.at(x, y);
                sum += c.r + c.g + c.b;
                ++n;
            }
        return n ? sum / n : 0;
    };
    EXPECT_LT(brightness(*shown), brightness(*gone) - 20) << "the help panel is up, then gone";
}
