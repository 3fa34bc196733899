// What the game needs of a mobile advertising service: a banner at a screen position, an
// interstitial that is loaded ahead and shown on request, and the service's single rewarded
// video with its "rewarded" and "closed" notifications. The house adverts implement it
// offline; an adapter for a phone vendor's advertising library can sit behind the same calls.
//
// Threads: every call is made on the main thread. Notifications arrive on the main thread,
// except "rewarded", which an adapter may deliver from any thread; after unsubscribe() has
// returned, no notification of that subscription runs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kits {

// The service's default request: no keywords, no test devices, no extras.
struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::string> testDevices;
    std::map<std::string, std::string> extras;
};

enum class AdPosition { Top, Bottom };

// A banner's size in density-independent units; the smart size spans the screen's width
// class (a standard phone strip).
struct AdSize {
    int width = 320;
    int height = 50;
    bool smart = false;
    static AdSize SmartBanner() { return {320, 50, true}; }
};

// What a notification carries besides its sender; nothing so far.
struct AdEventArgs {};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void destroy() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

class RewardBasedVideoAd {
public:
    using SubscriptionId = unsigned;
    using RewardedHandler = std::function<void(const Reward&)>;
    using ClosedHandler = std::function<void()>;

    virtual ~RewardBasedVideoAd() = default;
    virtual SubscriptionId onRewarded(RewardedHandler handler) = 0;
    virtual SubscriptionId onClosed(ClosedHandler handler) = 0;
    virtual void unsubscribe(SubscriptionId id) = 0;
    virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class MobileAdsService {
public:
    virtual ~MobileAdsService() = default;
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    // The service's one rewarded-video object: the same object on every call.
    virtual std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo() = 0;
    virtual AdRequest defaultRequest() const { return {}; }
};

} // namespace kits
