// The one advert manager of a run: sets up the mobile and the video advertising services,
// requests the banner and the interstitial once per process, keeps a rewarded video loading,
// and offers the show operations that interface controls call, each with its fallback to a
// video placement. The first manager to wake keeps the slot and survives every scene change;
// any later one destroys its object.
#pragma once

#include "engine/Behaviour.h"
#include "engine/InstanceSlot.h"
#include "kits/MobileAdsService.h"
#include "kits/VideoAdsService.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// The configured identifiers: the game's id with the video service and the two ad units of
// the mobile service (the interstitial is requested with the banner's unit).
namespace ads::config {
inline constexpr const char* kGameId = "lastshot-house-1";
inline constexpr const char* kBannerUnitId = "lastshot-house-banner";
inline constexpr const char* kRewardedUnitId = "lastshot-house-rewarded";
} // namespace ads::config

class AdManager : public eng::Behaviour, public kits::VideoAdsListener {
public:
    using RewardVideoCallback = std::function<void(bool rewarded)>;

    AdManager();
    ~AdManager() override;

    std::shared_ptr<kits::BannerView> bannerAd;
    static bool bannerAdRequested;
    std::shared_ptr<kits::InterstitialAd> interstitial;
    std::shared_ptr<kits::RewardBasedVideoAd> rewardBasedVideo;
    // Raised by the rewarded notification, which may come from another thread; lowered by
    // the next per-frame step on the main thread.
    std::atomic<bool> isRewarded{false};
    RewardVideoCallback RewardSuccessEvent;
    static eng::InstanceSlot<AdManager> instance;
    std::string gameId = ads::config::kGameId;
    bool testMode = false;
    std::string placement_video = "Rewarded_Android";
    std::string placementId = "Banner_Android";
    std::string placement_Interstitial = "Interstitial_Android";

    std::string bannerAdUnitId = ads::config::kBannerUnitId;
    std::string rewardedAdUnitId = ads::config::kRewardedUnitId;
    // A stored callback that no notification has answered after this many seconds of real
    // time is answered "not rewarded", so a service that never answers freezes nothing.
    float callbackTimeout = 120.f;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    kits::AdRequest CreateAdRequest();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void ShowInterstitial1();
    void ShowInterstial();
    void ShowRewardBasedVideo();
    void DisplayvideoAd();
    void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
    void VideoWatchedSuccessfully(bool isRewarded);
    void HandleRewardBasedVideoRewarded(const void* sender, const kits::Reward& reward);
    void HandleRewardBasedVideoClosed(const void* sender, const kits::AdEventArgs& args);

    // The video service's listener notifications.
    void onVideoAdsReady(const std::string& placementId) override;
    void onVideoAdsError(const std::string& message) override;
    void onVideoAdsStart(const std::string& placementId) override;
    void onVideoAdsFinish(const std::string& placementId, kits::ShowResult result) override;

    // An interstitial is offered at most once per `minimumGap` seconds of real time; true
    // (and the clock restarted) when one may be shown now.
    bool interstitialDue(double minimumGap);

private:
    kits::MobileAdsService* mobile();
    kits::VideoAdsService* video();
    void showVideoPlacement(const std::string& placement);
    void unsubscribe();

    kits::RewardBasedVideoAd::SubscriptionId rewardedSub_ = 0;
    kits::RewardBasedVideoAd::SubscriptionId closedSub_ = 0;
    // Set with the rewarded notification and read when the video closes: whether the video
    // that just closed earned its reward. Written from any thread.
    std::atomic<bool> rewardEarned_{false};
    // The placement this manager last asked the video service to show; a result for any
    // other placement is not ours to act on.
    std::string shownPlacement_;
    bool listening_ = false;
    double callbackSince_ = -1;
    double lastInterstitial_ = -1;
};
