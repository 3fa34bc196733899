// The last kill of a mission through the real program: the bullet camera's film takes over
// the screen (looked at in the creep, as a ring of the case breaks away and in the final
// framing), its arrival is logged after the kill, and the result scene follows.
#include "GameRun.h"
#include "RunFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using e2e::GameRun;
using e2e::runGame;

namespace {

class BulletCamera : public e2e::RunFolder {
protected:
    std::vector<std::string> log() const { return e2e::lines(e2e::readFile(dir + "/game.log")); }
};

// Share of pixels that differ clearly between two frames of the same size.
double changedShare(const e2e::Png& a, const e2e::Png& b) {
    if (a.width != b.width || a.height != b.height) return 1.0;
    long changed = 0;
    const long n = static_cast<long>(a.rgb.size() / 3);
    for (long i = 0; i < n; ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d += std::abs(int(a.rgb[3 * i + c]) - int(b.rgb[3 * i + c]));
        changed += d > 30;
    }
    return n ? double(changed) / double(n) : 0.0;
}

} // namespace

TEST_F(BulletCamera, TheLastKillOfMission1IsFilmedAndTheResultFollows) {
    GameRun r = runGame({"--headless", "--store", dir + "/store.db", "--log", dir + "/game.log",
                         "--scene", "Theme1", "--level", "1", "--fixed-dt", "0.02", "--frames",
                         "650", "--input", e2e::scriptPath("bullet_camera_mission1.txt")},
                        dir);
    ASSERT_EQ(r.status, 0) << r.err;

    const auto lines = log();
    auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line); };
    auto killed = at("EnemyKilled1");
    auto arrived = at("rchd");
    auto result = at("Scene opened: LevelComplete");
    ASSERT_NE(killed, lines.end());
    ASSERT_NE(arrived, lines.end()) << "the bullet arrives";
    ASSERT_NE(result, lines.end());
    EXPECT_LT(killed, arrived);
    EXPECT_LT(arrived, result);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "rchd"), 1);
    for (const auto& l : lines)
        EXPECT_EQ(l.find("bulletscript:"), std::string::npos) << "nothing went wrong: " << l;

    const char* names[] = {"aiming", "creep", "shell_breaks", "final"};
    std::vector<e2e::Png> shots;
    for (const char* n : names) {
        auto png = e2e::readPng(dir + "/shots/" + n + ".png");
        ASSERT_TRUE(png.has_value()) << n;
        shots.push_back(std::move(*png));
    }
    // Every frame of the film is a different picture, and none is the player's view.
    for (std::size_t i = 0; i < shots.size(); ++i)
        for (std::size_t j = i + 1; j < shots.size(); ++j)
            EXPECT_GT(changedShare(shots[i], shots[j]), 0.2) << names[i] << " vs " << names[j];
}
