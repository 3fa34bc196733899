// The house adverts: loads that take a seeded delay and fail at the set rate, the banner that
// retries until it fills, the interstitial's countdown before its close control, the rewarded
// video closed early or watched to its end, the video placements' results, the sound muted
// while a full-screen advert is up, and an advert cut short by a scene change.
#include "kits/HouseAds.h"

#include "engine/Audio.h"
#include "engine/Canvas.h"
#include "engine/Object.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the advert services through a small world and checks what they report. Listener turns the
// video callbacks into short strings, and Rig builds two empty scenes, a canvas and the HouseAds
// component, then moves time in steps of 1/30 s. A typical test asks for a load, runs past the
// longest delay, shows the advert, closes it and compares the sound, the showing state and the
// recorded events. The order matters: an advert must have loaded before it is shown, and results
// may need a few more steps to arrive.
struct Listener : kits::VideoAdsListener {
    std::vector<std::string> heard;
    void onVideoAdsReady(const std::string& p) override { heard.push_back("ready " + p); }
    void onVideoAdsError(const std::string&) override { heard.push_back("error"); }
    void onVideoAdsStart(const std::string& p) override { heard.push_back("start " + p); }
    void onVideoAdsFinish(const std::string& p, kits::ShowResult r) override {
        // Indexed by the number of the ShowResult, so the names must stay in the order of that
        // enum.
        const char* names[] = {"failed", "skipped", "finished"};
        heard.push_back(std::string(names[static_cast<int>(r)]) + " " + p);
    }
    bool has(const std::string& s) const {
        for (auto& h : heard)
            if (h == s) return true;
        return false;
    }
};

struct Rig {
    // Declared before the world, so it is destroyed after it; a callback sent while the world is
    // torn down still finds its listener.
    Listener listener;
    eng::World w;
    kits::HouseAds* ads = nullptr;

    explicit Rig(float failRate = 0.f, std::uint64_t seed = 7) {
        w.registerScene("A", [](eng::SceneBuild&) {});
        w.registerScene("B", [](eng::SceneBuild&) {});
        w.loadSceneNow("A");
        auto& o = w.create("HouseAds");
        o.add<eng::Canvas>(kits::HouseAds::kCanvasOrder);
        ads = &o.add<kits::HouseAds>();
        // Set before a test can ask for a load, so the first delay already comes from this seed.
        ads->seed = seed;
        ads->failRate = failRate;
        ads->setListener(&listener);
    }
    void run(float seconds) { w.advanceFor(seconds, 1.f / 30); }
    // Seconds until `ready` holds, or -1 within `limit`.
    template <class F>
    float until(F ready, float limit = 5.f) {
        // The condition is tested before each step: one that already holds gives 0, and a later
        // one is rounded up to a whole step of 1/30 s.
        float t = 0;
        while (t < limit) {
            if (ready()) return t;
            w.advance(1.f / 30);
            t += 1.f / 30;
        }
        // A last look, for a condition that became true on the final step.
        return ready() ? t : -1.f;
    }
};

TEST(HouseAds, BothServicesAreRegisteredWhileTheObjectLives) {
    Rig r;
    EXPECT_EQ(r.w.services().find<kits::MobileAdsService>(), r.ads);
    EXPECT_EQ(r.w.services().find<kits::VideoAdsService>(), r.ads);
    r.w.destroy(r.ads->object());
    r.w.advance(1.f / 30);
    EXPECT_EQ(r.w.services().find<kits::MobileAdsService>(), nullptr);
}

TEST(HouseAds, LoadsTakeASeededDelayAndTheSameSeedGivesTheSameDelays) {
    auto delays = [](std::uint64_t seed) {
        // A new rig for each call starts the random sequence afresh; a shared one would give the
        // second load the next delay instead of the same one.
        Rig r(0.f, seed);
        auto a = r.ads->createInterstitial("unit");
        a->loadAd({});
        EXPECT_FALSE(a->isLoaded()) << "never loaded at once";
        float t = r.until([&] { return a->isLoaded(); });
        // The 0.05 s margin covers the step of about 0.033 s by which until() can be late.
        EXPECT_GE(t, r.ads->minLoadSeconds - 0.05f);
        EXPECT_LE(t, r.ads->maxLoadSeconds + 0.05f);
        return t;
    };
    EXPECT_FLOAT_EQ(delays(3), delays(3));
}

TEST(HouseAds, LoadsFailAtTheSetRate) {
    // At rates 0 and 1 chance plays no part, so the counts are exact: all 20 or none.
    for (auto [rate, expectLoaded] : {std::pair{0.f, 20}, std::pair{1.f, 0}}) {
        Rig r(rate);
        std::vector<std::shared_ptr<kits::InterstitialAd>> units;
        for (int i = 0; i < 20; ++i) {
            units.push_back(r.ads->createInterstitial("unit"));
            units.back()->loadAd({});
        }
        r.run(3.f);
        int loaded = 0;
        for (auto& u : units)
            loaded += u->isLoaded();
        EXPECT_EQ(loaded, expectLoaded) << "fail rate " << rate;
    }
    // At one half, 200 loads should give about 100 with a standard deviation near 7, so 60 and 140
    // lie more than five deviations out. The seed is fixed as well, so the outcome does not vary
    // between runs.
    Rig half(0.5f);
    int loaded = 0;
    std::vector<std::shared_ptr<kits::InterstitialAd>> units;
    for (int i = 0; i < 200; ++i) {
        units.push_back(half.ads->createInterstitial("unit"));
        units.back()->loadAd({});
    }
    half.run(3.f);
    for (auto& u : units)
        loaded += u->isLoaded();
    EXPECT_GT(loaded, 60);
    EXPECT_LT(loaded, 140);
}

TEST(HouseAds, AFailedBannerTriesAgainUntilItShows) {
    Rig r(1.f);
    auto banner =
        r.ads->createBanner("unit", kits::AdSize::SmartBanner(), kits::AdPosition::Bottom);
    banner->loadAd({});
    r.run(3.f);
    EXPECT_FALSE(r.ads->bannerVisible());
    r.ads->failRate = 0.f;
    // The worst case is a failure just before this point: a full retry wait, then the slowest
    // load, with half a second to spare. No second loadAd is made; the banner itself tries again.
    r.run(r.ads->bannerRetrySeconds + r.ads->maxLoadSeconds + 0.5f);
    EXPECT_TRUE(r.ads->bannerVisible());
    EXPECT_NE(r.w.find("HouseAds/Banner"), nullptr);
}

TEST(HouseAds, TheInterstitialClosesOnlyAfterItsCountdownAndMutesTheSoundMeanwhile) {
    Rig r;
    // Not full volume, so the last check can tell the earlier level from a plain reset to 1.
    r.w.audio().setVolume(0.8f);
    auto a = r.ads->createInterstitial("unit");
    a->loadAd({});
    r.run(2.f);
    ASSERT_TRUE(a->isLoaded());
    a->show();
    EXPECT_EQ(r.ads->showing(), kits::HouseAds::Showing::Interstitial);
    EXPECT_FLOAT_EQ(r.w.audio().volume(), 0.f);
    r.run(1.f);
    EXPECT_EQ(r.w.find("HouseAds/FullScreen/CloseAd"), nullptr) << "found only while shown";
    r.ads->CloseAd(); // too early: nothing happens
    EXPECT_EQ(r.ads->showing(), kits::HouseAds::Showing::Interstitial);
    // Added to the second already run, this takes the advert past its countdown.
    r.run(r.ads->closeAfterSeconds);
    EXPECT_NE(r.w.find("HouseAds/FullScreen/CloseAd"), nullptr);
    r.ads->CloseAd();
    EXPECT_EQ(r.ads->showing(), kits::HouseAds::Showing::None);
    EXPECT_FLOAT_EQ(r.w.audio().volume(), 0.8f);
    EXPECT_FALSE(a->isLoaded()) << "a shown interstitial is used up";
}

// One viewing: how long it is watched and whether that earns the reward. The name becomes the
// suffix of the test.
struct VideoCase {
    const char* name;
    float watchSeconds; // before the player closes it
    bool rewarded;
};

class HouseAdsVideo : public ::testing::TestWithParam<VideoCase> {};

TEST_P(HouseAdsVideo, TheRewardedVideoRewardsOnlyWhenWatchedToItsEnd) {
    const VideoCase& c = GetParam();
    Rig r;
    auto v = r.ads->rewardBasedVideo();
    std::vector<std::string> heard;
    v->onRewarded([&](const kits::Reward&) { heard.push_back("rewarded"); });
    v->onClosed([&] { heard.push_back("closed"); });
    v->loadAd({}, "unit");
    r.run(2.f);
    ASSERT_TRUE(v->isLoaded());
    v->show();
    r.run(c.watchSeconds);
    // The video can be closed after 0.1 s already, unlike the interstitial above; closing early
    // costs the reward.
    r.ads->CloseAd();
    r.run(0.1f);
    std::vector<std::string> expected;
    if (c.rewarded) expected.push_back("rewarded");
    expected.push_back("closed");
    // Both callbacks write to one list, so this also checks that the reward comes before the
    // close.
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(v->isLoaded());
}

// The times rest on the default video length: 5 s must fall short of the end and 10.5 s must pass
// it.
INSTANTIATE_TEST_SUITE_P(Cases, HouseAdsVideo,
                         ::testing::Values(VideoCase{"ClosedAtOnce", 0.1f, false},
                                           VideoCase{"ClosedHalfWay", 5.f, false},
                                           VideoCase{"WatchedToTheEnd", 10.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HouseAds, PlacementsReportFinishedSkippedOrFailed) {
    Rig r;
    // Starts the placements loading by itself, so "ready" is heard without a load call.
    r.ads->initialize("game", false);
    r.run(2.f);
    EXPECT_TRUE(r.listener.has("ready Rewarded_Android"));
    // Watched to the end.
    r.ads->show("Rewarded_Android");
    r.run(r.ads->videoSeconds + 0.5f);
    r.ads->CloseAd();
    r.run(0.1f);
    EXPECT_TRUE(r.listener.has("start Rewarded_Android"));
    EXPECT_TRUE(r.listener.has("finished Rewarded_Android"));
    // Closed early, once it has loaded again.
    r.run(2.f);
    r.ads->show("Rewarded_Android");
    r.run(1.f);
    r.ads->CloseAd();
    r.run(0.1f);
    EXPECT_TRUE(r.listener.has("skipped Rewarded_Android"));
    // A placement that never loaded fails, one frame later, never inside the call.
    r.listener.heard.clear();
    r.ads->show("Unknown");
    EXPECT_TRUE(r.listener.heard.empty());
    r.run(0.1f);
    EXPECT_TRUE(r.listener.has("failed Unknown"));
}

TEST(HouseAds, AnAdvertOnScreenClosesWithItsSceneAndTheSoundComesBack) {
    Rig r;
    r.w.audio().setVolume(1.f);
    r.ads->initialize("game", false);
    r.run(2.f);
    r.ads->show("Rewarded_Android");
    EXPECT_FLOAT_EQ(r.w.audio().volume(), 0.f);
    // Takes effect as the world runs on, unlike loadSceneNow in Rig, so the checks wait 0.2 s.
    r.w.loadScene("B");
    r.run(0.2f);
    EXPECT_EQ(r.ads->showing(), kits::HouseAds::Showing::None);
    EXPECT_FLOAT_EQ(r.w.audio().volume(), 1.f);
    // The cut-short video still reports a result, so a game waiting for one is not left hanging.
    EXPECT_TRUE(r.listener.has("skipped Rewarded_Android"));
    EXPECT_NE(r.w.find("HouseAds"), nullptr) << "the adverts live for the whole run";
}

} // namespace
