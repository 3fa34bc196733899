/*
 * Turns a request for an advert into a show on the mobile service or, where that has none ready,
 * on the video service. A rewarded request also stores the caller's callback; the mobile video's
 * close, the video service's result and the timeout in update() all lead to
 * VideoWatchedSuccessfully(), which answers the stored callback at most once. start() must run
 * before any rewarded show through the mobile service, as it fetches the video object and
 * subscribes to it. unsubscribe() undoes those links before the object goes, because the
 * subscribed lambdas and the listener hold its address.
 */
#include "AdManager.h"

#include "engine/Log.h"
#include "engine/RunLong.h"
#include "engine/World.h"

#include <fmt/format.h>

bool AdManager::bannerAdRequested = false;
eng::InstanceSlot<AdManager> AdManager::instance;

AdManager::AdManager() = default;

AdManager::~AdManager() = default;

void AdManager::awake() {
    if (!eng::keepFirstForTheRun(instance, *this)) return;
}

kits::MobileAdsService* AdManager::mobile() {
    return world().service<kits::MobileAdsService>();
}

kits::VideoAdsService* AdManager::video() {
    return world().service<kits::VideoAdsService>();
}

void AdManager::start() {
    kits::MobileAdsService* ads = mobile();
    if (ads) {
        ads->initialize([] {});
        rewardBasedVideo = ads->rewardBasedVideo();
    }
    if (rewardBasedVideo) {
        // The rewarded notification may come from the service's own thread, so it reaches
        // the manager only through the atomic flags; unsubscribe() waits for it to finish.
        rewardedSub_ = rewardBasedVideo->onRewarded(
            [this](const kits::Reward& r) { HandleRewardBasedVideoRewarded(this, r); });
        closedSub_ = rewardBasedVideo->onClosed([this] { HandleRewardBasedVideoClosed(this, {}); });
    }
    // Does nothing when the mobile service gave no rewarded video; rewarded shows then go to the
    // video service.
    RequestRewardBasedVideo();
    if (kits::VideoAdsService* v = video()) {
        v->initialize(gameId, testMode);
        v->setListener(this);
        // Remembered so that unsubscribe() clears the listener only if this manager set it.
        listening_ = true;
    }
    if (!bannerAdRequested) {
        RequestBanner();
        bannerAdRequested = true;
        RequestInterstitial();
    }
}

void AdManager::update() {
    if (isRewarded.load()) isRewarded.store(false);
    // A negative callbackSince_ means nobody is waiting. With the default 120 s, a video asked for
    // at 30 s is answered false in the first frame after 150 s; a later close or result finds no
    // callback and is dropped.
    if (RewardSuccessEvent && callbackSince_ >= 0 &&
        world().time().unscaledTime - callbackSince_ > callbackTimeout) {
        world().log().info(
            fmt::format("no advert answered within {:.0f} s; the video counts as not watched",
                        callbackTimeout));
        VideoWatchedSuccessfully(false);
    }
}

void AdManager::unsubscribe() {
    if (rewardBasedVideo) {
        if (rewardedSub_) rewardBasedVideo->unsubscribe(rewardedSub_);
        if (closedSub_) rewardBasedVideo->unsubscribe(closedSub_);
    }
    // Zero marks "not subscribed", so a second call has nothing to undo.
    rewardedSub_ = closedSub_ = 0;
    if (listening_) {
        if (auto* v = world().services().find<kits::VideoAdsService>()) v->setListener(nullptr);
        listening_ = false;
    }
}

void AdManager::onDestroy() {
    unsubscribe();
    instance.release(*this);
}

kits::AdRequest AdManager::CreateAdRequest() {
    if (kits::MobileAdsService* ads = world().services().find<kits::MobileAdsService>())
        return ads->defaultRequest();
    return {};
}

void AdManager::RequestBanner() {
    kits::MobileAdsService* ads = mobile();
    if (!ads) return;
    // The old banner goes before its replacement is made, so this manager never holds two.
    if (bannerAd) bannerAd->destroy();
    bannerAd =
        ads->createBanner(bannerAdUnitId, kits::AdSize::SmartBanner(), kits::AdPosition::Bottom);
    if (bannerAd) bannerAd->loadAd(CreateAdRequest());
}

void AdManager::RequestInterstitial() {
    kits::MobileAdsService* ads = mobile();
    if (!ads) return;
    if (interstitial) interstitial->destroy();
    interstitial = ads->createInterstitial(bannerAdUnitId);
    if (interstitial) interstitial->loadAd(CreateAdRequest());
}

void AdManager::RequestRewardBasedVideo() {
    if (rewardBasedVideo) rewardBasedVideo->loadAd(CreateAdRequest(), rewardedAdUnitId);
}

void AdManager::ShowInterstitial1() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        return;
    }
    world().log().info("Inerstitial Ad is not ready yet");
    ShowInterstial();
}

void AdManager::ShowInterstial() {
    showVideoPlacement(placement_Interstitial);
}

void AdManager::ShowRewardBasedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        // A reward belongs to the video shown now, not to one closed before.
        rewardEarned_.store(false);
        rewardBasedVideo->show();
        return;
    }
    DisplayvideoAd();
}

void AdManager::DisplayvideoAd() {
    showVideoPlacement(placement_video);
}

// The placement is noted before show(), so a result that arrives during the call is already
// recognised.
void AdManager::showVideoPlacement(const std::string& placement) {
    kits::VideoAdsService* v = video();
    if (!v) return;
    shownPlacement_ = placement;
    v->show(placement);
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
    ShowRewardBasedVideo();
    // One callback is held at a time: a new request replaces an unanswered one and restarts its
    // clock.
    RewardSuccessEvent = std::move(SuccessCallback);
    callbackSince_ = world().time().unscaledTime;
}

void AdManager::VideoWatchedSuccessfully(bool rewarded) {
    if (!RewardSuccessEvent) return;
    // Forgotten before the call, so a callback that shows another video can store a new one.
    RewardVideoCallback cb = std::move(RewardSuccessEvent);
    RewardSuccessEvent = nullptr;
    callbackSince_ = -1;
    cb(rewarded);
}

void AdManager::HandleRewardBasedVideoRewarded(const void*, const kits::Reward&) {
    // Two flags with different lives: update() lowers isRewarded in the next frame, while
    // rewardEarned_ stays up until the video closes, perhaps many frames later.
    isRewarded.store(true);
    rewardEarned_.store(true);
}

void AdManager::HandleRewardBasedVideoClosed(const void*, const kits::AdEventArgs&) {
    RequestRewardBasedVideo();
    // Watched to its reward, then closed: rewarded. Closed before the reward: not rewarded.
    VideoWatchedSuccessfully(rewardEarned_.exchange(false));
}

void AdManager::onVideoAdsReady(const std::string&) {}

void AdManager::onVideoAdsError(const std::string&) {}

void AdManager::onVideoAdsStart(const std::string&) {}

void AdManager::onVideoAdsFinish(const std::string& placement, kits::ShowResult result) {
    if (result == kits::ShowResult::Failed)
        world().log().warning("The ad did not finish due to an error.");
    if (shownPlacement_.empty() || placement != shownPlacement_) {
        world().log().info(
            fmt::format("a video result for placement {} that was not shown is ignored",
                        placement.empty() ? "(none)" : placement));
        return;
    }
    // Cleared so that a repeated result for the same show is ignored.
    shownPlacement_.clear();
    // Only the rewarded placement answers a stored callback; the interstitial's stand-in
    // pays nothing.
    if (placement == placement_video)
        VideoWatchedSuccessfully(result == kits::ShowResult::Finished);
}

bool AdManager::interstitialDue(double minimumGap) {
    double now = world().time().unscaledTime;
    // With a gap of 60, calls at 10, 50 and 70 s give true, false, true: a refusal does not
    // restart the clock, and a gap of exactly 60 is enough. The initial -1 lets the first call
    // through.
    if (lastInterstitial_ >= 0 && now - lastInterstitial_ < minimumGap) return false;
    lastInterstitial_ = now;
    return true;
}
