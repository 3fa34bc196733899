// The player's controls through the real game: mission 1 of "Theme1" played by an input
// script, two thumbs on the touch controls, or keyboard and mouse. The run must end well,
// sprint (the log says so), and leave the view turned and moved (the street seen from
// elsewhere: the middle of the picture, below the interface's top row, has changed).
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

class Controls : public e2e::RunFolder {
protected:
    GameRun play(const std::string& script) {
        return runGame({"--headless", "--fixed-dt", "0.05", "--frames", "64", "--scene", "Theme1", "--level",
                        "1", "--store", dir + "/store.db", "--input", e2e::scriptPath(script), "--log",
                        dir + "/game.log"},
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

void expectPlayed(const std::string& dir, const GameRun& r) {
    ASSERT_EQ(r.status, 0) << r.err;
    const auto log = e2e::lines(e2e::readFile(dir + "/game.log"));
    EXPECT_NE(std::find(log.begin(), log.end(), "Scene opened: Theme1"), log.end());
    EXPECT_GE(std::count(log.begin(), log.end(), "Sprinting"), 1);
    for (const auto& line : log) EXPECT_EQ(line.rfind("Error:", 0), std::string::npos) << line;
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
