// The player's controls through the real game: mission 1 of "Theme1" played by an input
// script, two thumbs on the touch controls, or keyboard and mouse. The run must end well,
// sprint (the log says so), and leave the player moved forward and turned left (the
// script logs the pose before and after), with the street seen from elsewhere (the middle of
// the picture, below the interface's top row, has changed).
#include "GameRun.h"
#include "RunFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using e2e::GameRun;
using e2e::runGame;

namespace {

class Controls : public e2e::RunFolder {
protected:
    GameRun play(const std::string& script) {
        return runGame({"--headless", "--fixed-dt", "0.05", "--frames", "64", "--scene", "Theme1",
                        "--level", "1", "--store", dir + "/store.db", "--input",
                        e2e::scriptPath(script), "--log", dir + "/game.log"},
                       dir);
    }
    // Mean difference per channel over the street in the middle of the picture, where only
    // the world shows (the controls lie at the edges).
    double viewChange() {
        auto a = e2e::readPng(dir + "/shots/before.png");
        auto b = e2e::readPng(dir + "/shots/after.png");
        if (!a || !b || a->width != b->width || a->height != b->height) return -1;
        double sum = 0;
        long n = 0;
        for (int y = a->height / 6; y < a->height / 2; y += 2)
            for (int x = a->width / 4; x < a->width * 3 / 4; x += 2) {
                auto p = a->at(x, y), q = b->at(x, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
                n += 3;
            }
        return n ? sum / double(n) : -1;
    }
};

struct Pose {
    double x = 0, y = 0, z = 0, heading = 0, pitch = 0;
};

// "Pose X Y Z heading H pitch P" lines of the log, in order.
std::vector<Pose> poses(const std::vector<std::string>& log) {
    std::vector<Pose> out;
    for (const auto& line : log) {
        if (line.rfind("Pose ", 0) != 0) continue;
        std::istringstream in(line.substr(5));
        Pose p;
        std::string h, pt;
        if (in >> p.x >> p.y >> p.z >> h >> p.heading >> pt >> p.pitch) out.push_back(p);
    }
    return out;
}

void expectPlayed(const std::string& dir, const GameRun& r) {
    ASSERT_EQ(r.status, 0) << r.err;
    const auto log = e2e::lines(e2e::readFile(dir + "/game.log"));
    EXPECT_NE(std::find(log.begin(), log.end(), "Scene opened: Theme1"), log.end());
    EXPECT_GE(std::count(log.begin(), log.end(), "Sprinting"), 1);
    for (const auto& line : log)
        EXPECT_EQ(line.rfind("Error:", 0), std::string::npos) << line;

    const auto p = poses(log);
    ASSERT_EQ(p.size(), 2u) << "the script logs the pose before and after";
    const Pose &a = p[0], &b = p[1];
    // Walked: well over a metre along the ground in 1.3 s, and forward, the way the player
    // looked when setting off.
    const double dx = b.x - a.x, dz = b.z - a.z;
    EXPECT_GT(std::hypot(dx, dz), 1.5);
    const double rad = a.heading * M_PI / 180.0;
    EXPECT_GT(dx * std::sin(rad) + dz * std::cos(rad), 0.5);
    EXPECT_NEAR(b.y, a.y, 0.3) << "the street is flat";
    // Turned left: the heading (clockwise seen from above) went down by a clear amount.
    double turn = std::remainder(b.heading - a.heading, 360.0);
    EXPECT_LT(turn, -3.0);
}

} // namespace

TEST_F(Controls, TwoThumbsWalkLookAndFireTogether) {
    GameRun r = play("controls_two_thumbs.txt");
    expectPlayed(dir, r);
    EXPECT_GT(viewChange(), 10.0);
}

TEST_F(Controls, KeyboardAndMouseDoTheSame) {
    GameRun r = play("controls_keyboard_mouse.txt");
    expectPlayed(dir, r);
    EXPECT_GT(viewChange(), 10.0);
}
