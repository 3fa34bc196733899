// The house adverts: an offline implementation of both advertising services that shows the
// game's own adverts, drawn by the interface renderer on a canvas above everything else. A
// banner strip sits at the bottom centre for the whole run; an interstitial covers the screen
// and offers its close control after a countdown; a rewarded video plays for a fixed time with
// a progress bar and can be closed early (no reward) or watched to the end (reward). The video
// service's placements look and behave the same and report failed, skipped or finished.
//
// Every load takes a short delay drawn from the run's seed and fails at a set rate, so "not
// loaded yet" and failed adverts really happen. Timing runs on the real clock: adverts play
// while the game's time is frozen. Sound is muted while a full-screen advert is up.
#pragma once

#include "MobileAdsService.h"
#include "VideoAdsService.h"

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {
class Image;
class Label;
} // namespace eng

namespace kits {

// One advert's content: what the game says about itself.
struct HouseCreative {
    std::string headline;
    std::string body;
    std::string action; // the call to action, e.g. "PLAY MISSION 6"
    eng::Color accent{0.95f, 0.72f, 0.2f, 1};
    std::string banner; // one short line for the banner strip; the headline when empty
};

class HouseAds : public eng::Behaviour, public MobileAdsService, public VideoAdsService {
public:
    enum class Showing { None, Interstitial, RewardedVideo, Placement };

    HouseAds();
    ~HouseAds() override;

    // Set by the scene before the first frame.
    std::uint64_t seed = 1;
    float minLoadSeconds = 0.3f;
    float maxLoadSeconds = 1.5f;
    float failRate = 0.1f;          // share of loads that fail, 0..1
    float closeAfterSeconds = 4.f;  // interstitial countdown
    float videoSeconds = 10.f;      // a rewarded video's length
    float closeAfterReward = 3.f;   // a watched video closes by itself this long after its end
    float bannerRetrySeconds = 8.f; // a banner that failed to fill tries again
    float bannerRotateSeconds = 20.f;
    // What the adverts say; asked again for each advert so they follow the player's progress.
    std::function<std::vector<HouseCreative>()> creatives;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // The close control of the full-screen advert on show.
    void CloseAd();
    Showing showing() const { return showing_; }
    bool bannerVisible() const;
    // The bottom band the banner covers, in canvas units (0 when there is none).
    static constexpr float kBannerWidth = 320.f;
    static constexpr float kBannerHeight = 50.f;
    // Above every canvas a scene builds.
    static constexpr int kCanvasOrder = 1000;

    // --- MobileAdsService ---
    void initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo() override;

    // --- VideoAdsService ---
    void initialize(const std::string& gameId, bool testMode) override;
    void setListener(VideoAdsListener* listener) override;
    bool isReady(const std::string& placementId) const override;
    void show(const std::string& placementId) override;

    // The loadable units behind the handles; public for the handle classes.
    struct Unit {
        bool loading = false;
        bool loaded = false;
        bool destroyed = false;
    };
    void startLoad(std::shared_ptr<Unit> unit, int kind);
    void showInterstitialUnit(std::shared_ptr<Unit> unit);
    void showRewardedUnit(std::shared_ptr<Unit> unit);
    void bannerDestroyed(const Unit& unit);

private:
    struct PendingLoad {
        std::weak_ptr<Unit> unit;
        double due = 0;
        bool fails = false;
        int kind = 0;
        std::string placement;
    };
    class Rewarded;

    double now() const;
    double nextUniform();
    void scheduleLoad(PendingLoad load);
    void finishLoads();
    void buildCanvas();
    void showFullScreen(Showing kind, const std::string& placement, bool asVideo);
    void hideFullScreen();
    void endShown(bool closedByPlayer);
    void layOut();
    HouseCreative pickCreative();
    void post(std::function<void()> notification);

    std::uint64_t state_ = 0;
    bool seeded_ = false;
    std::vector<PendingLoad> loads_;
    std::deque<std::function<void()>> notices_;
    VideoAdsListener* listener_ = nullptr;
    std::vector<std::string> readyPlacements_;
    std::vector<std::string> loadingPlacements_;
    std::shared_ptr<Rewarded> rewarded_;
    std::shared_ptr<Unit> bannerUnit_;
    std::shared_ptr<Unit> shownUnit_;
    std::size_t creativeIndex_ = 0;

    Showing showing_ = Showing::None;
    std::string shownPlacement_;
    std::string shownScene_;
    bool shownAsVideo_ = false;
    double shownAt_ = 0;
    bool rewardGiven_ = false;
    float savedVolume_ = 1;
    double bannerShownAt_ = 0;

    eng::Handle<eng::Object> banner_;
    eng::Handle<eng::Label> bannerText_;
    eng::Handle<eng::Image> bannerAccent_;
    eng::Handle<eng::Object> full_;
    eng::Handle<eng::Label> headline_;
    eng::Handle<eng::Label> body_;
    eng::Handle<eng::Label> action_;
    eng::Handle<eng::Label> countdown_;
    eng::Handle<eng::Object> close_;
    eng::Handle<eng::Object> progress_;
    eng::Handle<eng::Image> progressFill_;
    eng::Handle<eng::Object> streak_;
    eng::Handle<eng::Object> target_;
};

} // namespace kits
