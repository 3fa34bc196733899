// Adverts through the real binary from the start of a run, with the house adverts: the revive
// offer's rewarded video watched to its end (the mission goes on) or closed at once (the
// mission is lost and the failed page shows its interstitial), and the store panel's video
// paying its coins into the store on disk, once.
#include "GameFolder.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>

using e2e::GameRun;
using e2e::runGame;

namespace {

class Ads : public e2e::GameFolder {
protected:
    std::ptrdiff_t at(const std::string& line, std::ptrdiff_t from = 0) const {
        const auto l = log();
        auto it = std::find(l.begin() + std::min<std::ptrdiff_t>(from, l.size()), l.end(), line);
        return it == l.end() ? -1 : it - l.begin();
    }
};

TEST_F(Ads, ARevivePaidForByAWatchedVideoLetsTheMissionGoOn) {
    GameRun r = run({"--fixed-dt", "0.05", "--frames", "2000", "--input",
                     e2e::scriptPath("revive_video_watched.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto shown = at("advert shown: video");
    ASSERT_GE(shown, 0) << "the revive offer's button plays a video";
    const auto watched = at("advert closed: watched", shown);
    ASSERT_GT(watched, shown);
    EXPECT_EQ(at("advert closed: closed early"), -1);
    EXPECT_EQ(at("Scene opened: LevelFailed"), -1)
        << "revived at full strength, the player is still in the mission 20 s later";
}

TEST_F(Ads, ARefusedVideoLosesTheMissionAndTheFailedPageShowsAnInterstitial) {
    GameRun r = run({"--fixed-dt", "0.05", "--frames", "2000", "--input",
                     e2e::scriptPath("revive_video_declined.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto shown = at("advert shown: video");
    ASSERT_GE(shown, 0);
    const auto closed = at("advert closed: closed early", shown);
    ASSERT_GT(closed, shown);
    const auto failed = at("Scene opened: LevelFailed", closed);
    ASSERT_GT(failed, closed) << "closing the video declines the revive";
    EXPECT_GT(at("advert shown: interstitial", failed), failed);
}

TEST_F(Ads, TheStorePanelsVideoPaysItsCoinsOnceAndAClosedOnePaysNothing) {
    GameRun r = run({"--frames", "1320", "--input", e2e::scriptPath("video_for_coins.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto l = log();
    EXPECT_EQ(std::count(l.begin(), l.end(), "advert shown: video"), 2);
    EXPECT_EQ(std::count(l.begin(), l.end(), "VideoCoins50"), 1);
    EXPECT_EQ(store()->getInt("TotalMoney"), 50);
    EXPECT_TRUE(e2e::readPng(dir + "/shots/video_half.png").has_value());
}

} // namespace
