// The advert manager against controllable stand-ins for both advertising services: the start
// step's requests in order, one banner per process across scenes and a second manager, the
// show operations and their fallbacks, the stored callback and which notification answers it,
// the rewarded flag raised on another thread, and services that are missing, silent, or answer
// twice or for a placement nobody asked for.
#include "ads/AdManager.h"

#include "engine/Object.h"
#include "engine/World.h"
#include "kits/MobileAdsService.h"
#include "kits/VideoAdsService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// One log per fake service, in call order. The banner, interstitial and rewarded fakes write to
// the log of the service that made them, so a test can check the order between different adverts.
struct Calls {
    std::vector<std::string> list;
    void add(std::string s) { list.push_back(std::move(s)); }
    int count(const std::string& s) const {
        int n = 0;
        // Counts exact matches only; a comparison that holds adds 1.
        for (auto& c : list)
            n += c == s;
        return n;
    }
};

struct FakeBanner : kits::BannerView {
    Calls* calls;
    explicit FakeBanner(Calls* c) : calls(c) {}
    void loadAd(const kits::AdRequest&) override { calls->add("banner.load"); }
    void destroy() override { calls->add("banner.destroy"); }
};

struct FakeInterstitial : kits::InterstitialAd {
    Calls* calls;
    // Loading does not raise this flag. An advert stays unready until the test sets it, which is
    // how the fallback paths are reached.
    bool loaded = false;
    explicit FakeInterstitial(Calls* c) : calls(c) {}
    void loadAd(const kits::AdRequest&) override { calls->add("interstitial.load"); }
    bool isLoaded() const override { return loaded; }
    void show() override { calls->add("interstitial.show"); }
    void destroy() override { calls->add("interstitial.destroy"); }
};

// Keeps the manager's handlers so that a test can play the service: earn reports a reward and
// close reports that the video was shut, each on the thread that calls it.
struct FakeRewarded : kits::RewardBasedVideoAd {
    Calls* calls;
    bool loaded = false;
    std::map<SubscriptionId, RewardedHandler> rewarded;
    std::map<SubscriptionId, ClosedHandler> closed;
    // Both kinds of handler draw their ids from this one counter, so an id is never in both maps.
    // The first reward handler gets 1 and a closed handler after it gets 2.
    SubscriptionId next = 0;
    std::string lastUnit;
    explicit FakeRewarded(Calls* c) : calls(c) {}
    SubscriptionId onRewarded(RewardedHandler h) override {
        rewarded[++next] = std::move(h);
        calls->add("rewarded.subscribe");
        return next;
    }
    SubscriptionId onClosed(ClosedHandler h) override {
        closed[++next] = std::move(h);
        calls->add("closed.subscribe");
        return next;
    }
    // The caller does not say which kind of handler the id belongs to, so both maps are tried;
    // erasing an id that is absent does nothing.
    void unsubscribe(SubscriptionId id) override {
        rewarded.erase(id);
        closed.erase(id);
    }
    void loadAd(const kits::AdRequest&, const std::string& unit) override {
        lastUnit = unit;
        calls->add("video.load");
    }
    bool isLoaded() const override { return loaded; }
    void show() override { calls->add("video.show"); }
    void earn() {
        for (auto& [id, h] : rewarded)
            h(kits::Reward{});
    }
    void close() {
        // Works on a copy, so a handler may subscribe or unsubscribe while it runs without
        // breaking the loop.
        auto copy = closed;
        for (auto& [id, h] : copy)
            h();
    }
};

struct FakeMobile : kits::MobileAdsService {
    Calls calls;
    std::shared_ptr<FakeRewarded> video = std::make_shared<FakeRewarded>(&calls);
    // The interstitial made last, shared with the manager, so that a test can mark as loaded the
    // very object the manager will ask.
    std::shared_ptr<FakeInterstitial> lastInterstitial;
    std::string bannerUnit, interstitialUnit;
    kits::AdSize bannerSize;
    // Starts at a value other than the one the test expects, so the check for Bottom passes only
    // if the manager really passed it.
    kits::AdPosition bannerPosition = kits::AdPosition::Top;
    // Reports completion within the same call, so whatever the manager does in its callback
    // happens without waiting for a frame.
    void initialize(std::function<void()> done) override {
        calls.add("initialize");
        if (done) done();
    }
    std::shared_ptr<kits::BannerView> createBanner(const std::string& unit, kits::AdSize size,
                                                   kits::AdPosition pos) override {
        calls.add("banner.create");
        bannerUnit = unit;
        bannerSize = size;
        bannerPosition = pos;
        return std::make_shared<FakeBanner>(&calls);
    }
    std::shared_ptr<kits::InterstitialAd> createInterstitial(const std::string& unit) override {
        calls.add("interstitial.create");
        interstitialUnit = unit;
        lastInterstitial = std::make_shared<FakeInterstitial>(&calls);
        return lastInterstitial;
    }
    std::shared_ptr<kits::RewardBasedVideoAd> rewardBasedVideo() override { return video; }
};

struct FakeVideo : kits::VideoAdsService {
    Calls calls;
    kits::VideoAdsListener* listener = nullptr;
    std::string gameId;
    // Starts true so that finding false proves the manager switched test mode off.
    bool testMode = true;
    void initialize(const std::string& id, bool test) override {
        calls.add("initialize");
        gameId = id;
        testMode = test;
    }
    void setListener(kits::VideoAdsListener* l) override { listener = l; }
    // The video service is ready for every placement, so a fallback to it is not held up by
    // readiness.
    bool isReady(const std::string&) const override { return true; }
    void show(const std::string& placement) override { calls.add("show " + placement); }
    // Delivers a result as the service would; without a listener the result is dropped.
    void finish(const std::string& placement, kits::ShowResult r) {
        if (listener) listener->onVideoAdsFinish(placement, r);
    }
};

// A world whose services are the fakes, provided by an object of the world, and one manager.
struct Rig {
    // The services outlive the world, as a platform's do.
    FakeMobile mobile;
    FakeVideo video;
    // Members are destroyed in reverse order, so the world and its manager go first, while both
    // fakes are still there to be called.
    eng::World w;
    eng::Object* provider = nullptr;
    AdManager* manager = nullptr;

    explicit Rig(bool withServices = true) {
        // The flag is static and outlives a world. Left up by an earlier manager, it would keep
        // this one from asking for its banner, so it is lowered before the manager exists and
        // again in the destructor.
        AdManager::bannerAdRequested = false;
        provider = &w.create("Services");
        // The services hang on this object, so it has to survive the scene change that one of the
        // tests makes.
        w.keepAcrossScenes(*provider);
        if (withServices) {
            w.services().provide<kits::MobileAdsService>(mobile, *provider);
            w.services().provide<kits::VideoAdsService>(video, *provider);
        }
        // The services are provided before the manager is added, and one frame is run so that its
        // start step is over when the constructor returns. Tests can then look at the requests
        // straight away.
        manager = &w.create("AdManager").add<AdManager>();
        w.advance(1.f / 60);
    }
    ~Rig() { AdManager::bannerAdRequested = false; }
    void frame(float dt = 1.f / 60) { w.advance(dt); }
};

TEST(AdManager, StartSetsUpBothServicesAndRequestsEachAdvertInOrder) {
    Rig r;
    // Comparing the whole list checks the order and also rules out extra calls. Both subscriptions
    // stand before the first video load, so no notification of that video can be missed.
    EXPECT_EQ(r.mobile.calls.list,
              (std::vector<std::string>{"initialize", "rewarded.subscribe", "closed.subscribe",
                                        "video.load", "banner.create", "banner.load",
                                        "interstitial.create", "interstitial.load"}));
    EXPECT_EQ(r.mobile.video->lastUnit, ads::config::kRewardedUnitId);
    EXPECT_EQ(r.mobile.bannerUnit, ads::config::kBannerUnitId);
    EXPECT_EQ(r.mobile.interstitialUnit, ads::config::kBannerUnitId);
    EXPECT_TRUE(r.mobile.bannerSize.smart);
    EXPECT_EQ(r.mobile.bannerPosition, kits::AdPosition::Bottom);
    EXPECT_EQ(r.video.gameId, ads::config::kGameId);
    EXPECT_FALSE(r.video.testMode);
    EXPECT_EQ(r.video.listener, r.manager);
    EXPECT_TRUE(AdManager::bannerAdRequested);
    EXPECT_EQ(AdManager::instance.get(), r.manager);
}

TEST(AdManager, ALaterManagerDestroysItselfAndNoSecondBannerIsRequested) {
    Rig r;
    // The new scene brings a manager of its own, while the first one lives on from the old scene.
    // The frames after the load let the change happen and the newcomer remove itself.
    r.w.registerScene("Other",
                      [](eng::SceneBuild& b) { b.world().create("AdManager").add<AdManager>(); });
    r.w.loadScene("Other");
    for (int i = 0; i < 3; ++i)
        r.frame();
    EXPECT_EQ(r.mobile.calls.count("banner.create"), 1);
    EXPECT_EQ(r.mobile.calls.count("interstitial.create"), 1);
    EXPECT_EQ(r.w.findAll<AdManager>().size(), 1u);
    EXPECT_EQ(AdManager::instance.get(), r.manager);
    // Another world of the same process: its manager asks for no banner either.
    eng::World other;
    FakeMobile m2;
    eng::Object& p = other.create("Services");
    other.services().provide<kits::MobileAdsService>(m2, p);
    other.create("AdManager").add<AdManager>();
    other.advance(1.f / 60);
    // The flag raised by the first manager belongs to the process, not to a world, so the second
    // world sees it too.
    EXPECT_EQ(m2.calls.count("banner.create"), 0);
}

// One row per show operation and load state. The pointer to member lets a single test body call
// either operation.
struct ShowCase {
    const char* name;
    bool loaded;
    void (AdManager::*show)();
    const char* expectedMobileCall; // nullptr: the mobile service shows nothing
    const char* expectedPlacement;  // nullptr: the video service shows nothing
    bool logsNotReady;
};

class AdManagerShows : public ::testing::TestWithParam<ShowCase> {};

TEST_P(AdManagerShows, ShowsTheAdvertOrItsFallback) {
    const ShowCase& c = GetParam();
    Rig r;
    // Both adverts get the same state, as each case calls just one of the operations.
    r.mobile.lastInterstitial->loaded = c.loaded;
    r.mobile.video->loaded = c.loaded;
    (r.manager->*c.show)();
    if (c.expectedMobileCall)
        EXPECT_EQ(r.mobile.calls.count(c.expectedMobileCall), 1);
    else
        EXPECT_EQ(r.mobile.calls.count("interstitial.show") + r.mobile.calls.count("video.show"),
                  0);
    // The start step has already logged "initialize" here, so the placement is looked for in the
    // last entry.
    if (c.expectedPlacement)
        EXPECT_EQ(r.video.calls.list.back(), std::string("show ") + c.expectedPlacement);
    else
        EXPECT_EQ(r.video.calls.count("show Interstitial_Android") +
                      r.video.calls.count("show Rewarded_Android"),
                  0);
    // Only the interstitial that is not loaded writes this line; the rewarded video falls back
    // without it.
    EXPECT_EQ(r.w.log().count("Inerstitial Ad is not ready yet"), c.logsNotReady ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdManagerShows,
    ::testing::Values(ShowCase{"InterstitialLoaded", true, &AdManager::ShowInterstitial1,
                               "interstitial.show", nullptr, false},
                      ShowCase{"InterstitialNotLoaded", false, &AdManager::ShowInterstitial1,
                               nullptr, "Interstitial_Android", true},
                      ShowCase{"VideoLoaded", true, &AdManager::ShowRewardBasedVideo, "video.show",
                               nullptr, false},
                      ShowCase{"VideoNotLoaded", false, &AdManager::ShowRewardBasedVideo, nullptr,
                               "Rewarded_Android", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdManager, AClosedRewardedVideoRequestsTheNextOne) {
    Rig r;
    // The start step has already loaded one video, so the test compares with the count before
    // closing: 1 becomes 2.
    int before = r.mobile.calls.count("video.load");
    r.mobile.video->close();
    EXPECT_EQ(r.mobile.calls.count("video.load"), before + 1);
}

// The first answer finds nothing stored. The second callback then replaces the first, the true
// answer uses it up, and the false one finds nothing again, which leaves the single entry
// "second:true".
TEST(AdManager, OnlyTheLastCallbackIsKeptAndItIsCalledOnce) {
    Rig r;
    std::vector<std::string> got;
    r.manager->VideoWatchedSuccessfully(true); // nothing stored: nothing happens
    r.manager->ShowRewardVideoWithCallback([&](bool) { got.push_back("first"); });
    r.manager->ShowRewardVideoWithCallback(
        [&](bool ok) { got.push_back(ok ? "second:true" : "second:false"); });
    r.manager->VideoWatchedSuccessfully(true);
    r.manager->VideoWatchedSuccessfully(false);
    EXPECT_EQ(got, (std::vector<std::string>{"second:true"}));
}

// Which notification answers the stored callback, and with what.
struct AnswerCase {
    // The answer function runs after the callback has been stored. calls is how many answers are
    // expected, and rewarded is looked at only when that is not 0.
    const char* name;
    bool videoLoaded;
    void (*answer)(Rig&);
    int calls;
    bool rewarded;
};

class AdManagerAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AdManagerAnswers, TheStoredCallbackGetsOneAnswer) {
    const AnswerCase& c = GetParam();
    Rig r;
    // Decides who shows the video: the mobile service when loaded, otherwise the placement
    // Rewarded_Android. The notifications in the case must come from the same side.
    r.mobile.video->loaded = c.videoLoaded;
    std::vector<bool> got;
    r.manager->ShowRewardVideoWithCallback([&](bool ok) { got.push_back(ok); });
    c.answer(r);
    // Gives the manager a frame for whatever it handles in its update rather than inside the
    // notification.
    r.frame();
    // Stops the test on a wrong count, because got[0] below would read past the end of an empty
    // vector.
    ASSERT_EQ(static_cast<int>(got.size()), c.calls);
    if (c.calls) {
        EXPECT_EQ(got[0], c.rewarded);
    }
}

// The cases with a loaded video are answered by closing it, the others by a placement result. In
// the last one Rewarded_Android is on show and a result arrives for Interstitial_Android, so no
// answer is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdManagerAnswers,
    ::testing::Values(
        AnswerCase{"RewardedThenClosed", true,
                   [](Rig& r) {
                       r.mobile.video->earn();
                       // The frame between reward and closing lets the manager take in the reward
                       // first; the close that follows must not add a second answer of false.
                       r.frame();
                       r.mobile.video->close();
                   },
                   1, true},
        AnswerCase{"ClosedWithoutReward", true, [](Rig& r) { r.mobile.video->close(); }, 1, false},
        AnswerCase{"ClosedTwice", true,
                   [](Rig& r) {
                       // Here no frame passes between reward and close, so the reward has to count
                       // although no update has run since.
                       r.mobile.video->earn();
                       r.mobile.video->close();
                       r.mobile.video->close();
                   },
                   1, true},
        AnswerCase{"PlacementFinished", false,
                   [](Rig& r) { r.video.finish("Rewarded_Android", kits::ShowResult::Finished); },
                   1, true},
        AnswerCase{"PlacementSkipped", false,
                   [](Rig& r) { r.video.finish("Rewarded_Android", kits::ShowResult::Skipped); }, 1,
                   false},
        AnswerCase{"PlacementFailed", false,
                   [](Rig& r) { r.video.finish("Rewarded_Android", kits::ShowResult::Failed); }, 1,
                   false},
        AnswerCase{"PlacementAnsweredTwice", false,
                   [](Rig& r) {
                       r.video.finish("Rewarded_Android", kits::ShowResult::Finished);
                       r.video.finish("Rewarded_Android", kits::ShowResult::Finished);
                   },
                   1, true},
        AnswerCase{
            "ResultForAPlacementNotShown", false,
            [](Rig& r) { r.video.finish("Interstitial_Android", kits::ShowResult::Finished); }, 0,
            false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdManager, OnlyAFailedPlacementIsLogged) {
    // Each result gets a new rig, so the log of one pass cannot affect the next. For Finished and
    // Skipped the number of lines must not change at all, which would also catch a differently
    // worded message.
    for (auto [result, warned] :
         {std::pair{kits::ShowResult::Finished, false}, std::pair{kits::ShowResult::Skipped, false},
          std::pair{kits::ShowResult::Failed, true}}) {
        Rig r;
        r.manager->DisplayvideoAd();
        std::size_t before = r.w.log().lines().size();
        r.video.finish("Rewarded_Android", result);
        EXPECT_EQ(r.w.log().count("The ad did not finish due to an error."), warned ? 1u : 0u);
        if (!warned) {
            EXPECT_EQ(r.w.log().lines().size(), before);
        }
    }
}

TEST(AdManager, ARewardResultForAPlacementNotShownIsIgnoredWithOneLine) {
    Rig r;
    int paid = 0;
    // The placement on show is now Rewarded_Android, and the result below names another one. The
    // callback must not run, so paid stays 0.
    r.manager->ShowRewardVideoWithCallback([&](bool) { ++paid; });
    r.mobile.video->loaded = false;
    r.video.finish("SomebodyElses", kits::ShowResult::Finished);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(r.w.log().count("that was not shown is ignored"), 1u);
}

TEST(AdManager, TheRewardedFlagIsRaisedOnAnotherThreadAndLoweredOnTheMainOne) {
    Rig r;
    std::thread sdk([&] { r.mobile.video->earn(); });
    // Joining first means the handler has finished before the flag is read, so the test does not
    // depend on timing. The frame that follows runs on the test's own thread and takes the flag
    // down.
    sdk.join();
    EXPECT_TRUE(r.manager->isRewarded.load());
    r.frame();
    EXPECT_FALSE(r.manager->isRewarded.load());
}

TEST(AdManager, ACallbackNobodyAnswersIsDeclinedAfterItsTimeout) {
    Rig r;
    // Set before the callback is stored, so that the wait runs with 5 seconds. After 4 there is no
    // answer yet; after 4 + 2 = 6 there is exactly one, false. The second to spare on either side
    // keeps the frame length from mattering.
    r.manager->callbackTimeout = 5.f;
    std::vector<bool> got;
    r.manager->ShowRewardVideoWithCallback([&](bool ok) { got.push_back(ok); });
    r.w.advanceFor(4.f);
    EXPECT_TRUE(got.empty());
    r.w.advanceFor(2.f);
    EXPECT_EQ(got, std::vector<bool>{false});
}

TEST(AdManager, WithoutServicesEveryOperationIsSafeAndTheMissIsLogged) {
    Rig r(false);
    r.manager->ShowInterstitial1();
    r.manager->ShowRewardBasedVideo();
    r.manager->ShowRewardVideoWithCallback([](bool) {});
    r.frame();
    // Holds when the flag is down, and also when it is up but there is no banner object.
    EXPECT_FALSE(AdManager::bannerAdRequested && r.manager->bannerAd);
    // At least one, since more than one operation may report the same missing service.
    EXPECT_GE(r.w.log().count("MobileAdsService"), 1u);
}

TEST(AdManager, AGoneManagerHearsNoMoreNotifications) {
    Rig r;
    r.w.destroy(r.manager->object());
    // Lets the world finish the destruction before the fakes are examined. The rig's manager
    // pointer must not be used from here on.
    r.frame();
    EXPECT_TRUE(r.mobile.video->rewarded.empty());
    EXPECT_TRUE(r.mobile.video->closed.empty());
    EXPECT_EQ(r.video.listener, nullptr);
    EXPECT_FALSE(AdManager::instance.live());
}

} // namespace
