// The system's life-cycle notices through the real binary, sent as the SDL events a phone
// sends: going to the background pauses a mission (the pause panel is up on return) and
// leaves every write on disk for a kill there; low memory frees caches; a lost GL context is
// rebuilt with the next frame the same as the one before; the system's terminate ends the run
// with the store closed.
#include "GameFolder.h"

#include "progress/LookPreferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using e2e::GameRun;

namespace {

class Lifecycle : public e2e::GameFolder {
protected:
    int count(const std::string& prefix) const {
        const auto l = log();
        return int(std::count_if(l.begin(), l.end(),
                                 [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
    std::string failedTaps() const {
        std::string out;
        for (const auto& l : log())
            if (l.rfind("tap-on", 0) == 0) out += l + "\n";
        return out;
    }
    std::optional<e2e::Png> shot(const std::string& name) const {
        return e2e::readPng(dir + "/shots/" + name);
    }
};

// Share of pixels whose colour differs by more than a little (the menu's camera drifts
// between two frames); 1 when the pictures cannot be compared.
double changedShare(const std::optional<e2e::Png>& a, const std::optional<e2e::Png>& b) {
    if (!a || !b || a->width != b->width || a->height != b->height || a->rgb.empty()) return 1;
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 2 < a->rgb.size(); i += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(a->rgb[i + c]) - int(b->rgb[i + c])));
        changed += d > 24;
    }
    return double(changed) / double(a->rgb.size() / 3);
}

} // namespace

TEST_F(Lifecycle, AMissionSentAwayIsPausedOnReturnAndAKillThereLosesNoWrite) {
    // Killed as the system may kill a background app: at the second trip away.
    GameRun r = e2e::runGame({"--headless", "--store", dir + "/store.db", "--log",
                              dir + "/game.log", "--scene", "Theme1", "--level", "1", "--frames",
                              "200000", "--input", e2e::scriptPath("lifecycle_mission.txt")},
                             dir, {}, [this] { return count("Background: ") >= 2; });
    ASSERT_TRUE(r.killed) << "status " << r.status << ": " << r.err;
    EXPECT_EQ(failedTaps(), "") << "the pause panel was up on return";
    EXPECT_EQ(count("Background: paused, sound held, progress saved"), 2);
    EXPECT_EQ(count("Foreground: sound on again"), 1);
    EXPECT_EQ(count("GL context lost: every GPU object made again"), 1);
    EXPECT_EQ(count("Low memory: freed "), 1);

    // The frame after the context was lost and rebuilt, and after the caches were dropped, is
    // the paused frame before it, pixel for pixel.
    const auto before = shot("before.png");
    ASSERT_TRUE(before);
    const auto after = shot("after.png");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->rgb, before->rgb);
    const auto afterLowMemory = shot("after_low_memory.png");
    ASSERT_TRUE(afterLowMemory);
    EXPECT_EQ(afterLowMemory->rgb, before->rgb);

    auto s = store();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getInt(progress::key::lookSensitivity), progress::lookSensitivityStep(100, 1))
        << "the look speed set on the pause panel before the trip away";
    EXPECT_EQ(s->getInt("SelectedLevel"), 1);
}

TEST_F(Lifecycle, EachPageLivesThroughTheNoticesAndTerminateEndsTheRunWithTheStoreClosed) {
    GameRun r = run({"--frames", "1200", "--input", e2e::scriptPath("lifecycle_pages.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenesOpened(),
              (std::vector<std::string>{"Loading", "Menu", "WeaponSelection", "LevelSelection"}));
    EXPECT_EQ(failedTaps(), "");
    EXPECT_EQ(count("Background: paused, sound held, progress saved"), 3);
    EXPECT_EQ(count("Foreground: sound on again"), 3);
    EXPECT_EQ(count("Low memory: freed "), 3);
    EXPECT_EQ(count("GL context lost: every GPU object made again"), 3);
    EXPECT_EQ(count("Pose "), 0) << "terminate ends the run at once";
    for (const char* page : {"menu", "shop", "levels"}) {
        SCOPED_TRACE(page);
        const auto before = shot(std::string(page) + "_before.png");
        const auto after = shot(std::string(page) + "_after.png");
        ASSERT_TRUE(before && after);
        // Three frames apart: what moves on the page moves a little, nothing goes missing.
        EXPECT_LT(changedShare(before, after), 0.03);
    }
    // Closed cleanly: the write-ahead log is folded into the file and removed.
    EXPECT_FALSE(fs::exists(dir + "/store.db-wal"));
    auto s = store();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->hasKey("StoryShown"));
}
