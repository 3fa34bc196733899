/*
 * Plays the part of two advert services with adverts drawn by the game itself. Requests become
 * entries in loads_ with a random due time; update finishes the due ones, drives the advert on
 * screen, rotates the banner and last delivers the queued notifications. Banner, interstitial and
 * rewarded adverts share a Unit of flags with the object the caller holds, while placements are
 * tracked by name in loading and ready lists. One full-screen advert runs at a time, from
 * showFullScreen to endShown, and the world is muted in between. awake must run first, as it
 * builds the canvas and the rewarded video.
 */
#include "HouseAds.h"

#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/UiBuild.h"
#include "engine/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace kits {

namespace {

// Passed as an int into PendingLoad. finishLoads treats banners and placements specially; for the
// other two kinds it only sets the unit's flags.
enum Kind { kBanner = 0, kInterstitial = 1, kRewarded = 2, kPlacement = 3 };

// The caller's end of a banner. The owner is held by handle, so once HouseAds is gone loadAd does
// nothing and destroy only marks the unit.
class HouseBanner : public BannerView {
public:
    HouseBanner(HouseAds& owner, std::shared_ptr<HouseAds::Unit> unit)
        : owner_(&owner), unit_(std::move(unit)) {}
    void loadAd(const AdRequest&) override {
        if (auto* o = owner_.get(); o && !unit_->destroyed) o->startLoad(unit_, kBanner);
    }
    void destroy() override {
        if (unit_->destroyed) return;
        // The flag also makes finishLoads discard a load still under way for this unit.
        unit_->destroyed = true;
        if (auto* o = owner_.get()) o->bannerDestroyed(*unit_);
    }

private:
    eng::Handle<HouseAds> owner_;
    std::shared_ptr<HouseAds::Unit> unit_;
};

// The unit belongs to this object alone until it is shown. A pending load refers to it weakly, so
// dropping the advert abandons its load.
class HouseInterstitial : public InterstitialAd {
public:
    HouseInterstitial(HouseAds& owner, std::shared_ptr<HouseAds::Unit> unit)
        : owner_(&owner), unit_(std::move(unit)) {}
    void loadAd(const AdRequest&) override {
        if (auto* o = owner_.get(); o && !unit_->destroyed) o->startLoad(unit_, kInterstitial);
    }
    bool isLoaded() const override { return owner_ && unit_->loaded && !unit_->destroyed; }
    void show() override {
        if (auto* o = owner_.get(); o && isLoaded()) o->showInterstitialUnit(unit_);
    }
    void destroy() override { unit_->destroyed = true; }

private:
    eng::Handle<HouseAds> owner_;
    std::shared_ptr<HouseAds::Unit> unit_;
};

} // namespace

// The single rewarded video. Its subscriptions are guarded so that an adapter delivering
// "rewarded" from its own thread and a subscriber leaving on the main thread never overlap.
class HouseAds::Rewarded : public RewardBasedVideoAd {
public:
    // One unit serves for the whole life of the rewarded video: showing uses up its loaded flag
    // and the next loadAd earns it again.
    explicit Rewarded(HouseAds& owner)
        : owner_(&owner), unit_(std::make_shared<HouseAds::Unit>()) {}

    // Both kinds of subscription draw ids from one counter, so an id is unique across the two
    // maps. If onRewarded returns 1 and onClosed then returns 2, unsubscribe(2) cannot remove the
    // first. Ids start at 1.
    SubscriptionId onRewarded(RewardedHandler h) override {
        std::lock_guard lock(mutex_);
        rewarded_[++next_] = std::move(h);
        return next_;
    }
    SubscriptionId onClosed(ClosedHandler h) override {
        std::lock_guard lock(mutex_);
        closed_[++next_] = std::move(h);
        return next_;
    }
    void unsubscribe(SubscriptionId id) override {
        std::lock_guard lock(mutex_);
        rewarded_.erase(id);
        closed_.erase(id);
    }
    void loadAd(const AdRequest&, const std::string&) override {
        if (auto* o = owner_.get()) o->startLoad(unit_, kRewarded);
    }
    bool isLoaded() const override { return owner_ && unit_->loaded; }
    void show() override {
        if (auto* o = owner_.get(); o && isLoaded()) o->showRewardedUnit(unit_);
    }

    // Runs over a copy, so a handler may change the subscriptions without breaking the loop. The
    // count check skips a handler that an earlier one has just removed, and one added meanwhile
    // waits for the next reward. The lock is held throughout, so an unsubscribe from another
    // thread returns only after the running handlers are done.
    void fireRewarded(const Reward& r) {
        std::lock_guard lock(mutex_);
        auto handlers = rewarded_;
        for (auto& [id, h] : handlers)
            if (rewarded_.count(id)) h(r);
    }
    void fireClosed() {
        std::lock_guard lock(mutex_);
        auto handlers = closed_;
        for (auto& [id, h] : handlers)
            if (closed_.count(id)) h();
    }

private:
    eng::Handle<HouseAds> owner_;
    std::shared_ptr<HouseAds::Unit> unit_;
    // Recursive: a handler may unsubscribe (or end its subscriber) while it runs.
    std::recursive_mutex mutex_;
    std::map<SubscriptionId, RewardedHandler> rewarded_;
    std::map<SubscriptionId, ClosedHandler> closed_;
    SubscriptionId next_ = 0;
};

HouseAds::HouseAds() {
    // The close button made in buildCanvas calls the method by this name, so the two strings must
    // match.
    op("CloseAd", &HouseAds::CloseAd);
}

HouseAds::~HouseAds() = default;

// The object outlives scene changes, and with it loads under way, ready placements and
// subscriptions.
void HouseAds::awake() {
    world().keepAcrossScenes(object());
    world().services().provide<MobileAdsService>(*this, *this);
    world().services().provide<VideoAdsService>(*this, *this);
    rewarded_ = std::make_shared<Rewarded>(*this);
    buildCanvas();
}

void HouseAds::onDestroy() {
    world().services().withdraw<MobileAdsService>(*this);
    world().services().withdraw<VideoAdsService>(*this);
    // An advert on screen has muted the world, and no endShown will follow to restore the volume.
    if (showing_ != Showing::None) world().audio().setVolume(savedVolume_);
    showing_ = Showing::None;
    listener_ = nullptr;
}

// Unscaled, so loads, countdowns and videos go on while the game is frozen at time scale 0.
double HouseAds::now() const {
    return world().time().unscaledTime;
}

// splitmix64: the same draws from the same seed on every platform and standard library.
double HouseAds::nextUniform() {
    // The seed is read at the first draw; changing it afterwards has no effect.
    if (!seeded_) {
        state_ = seed ^ 0x6a09e667f3bcc908ull;
        seeded_ = true;
    }
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 53 bits times 2^-53 give a value from 0 up to but not including 1, which a double
    // holds exactly.
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

// A negative minimum counts as 0 and a maximum below the minimum is raised to it. With limits of 1
// and 3 seconds, a draw of 0.25 makes the load due in 1.5.
void HouseAds::scheduleLoad(PendingLoad load) {
    float lo = std::max(0.f, minLoadSeconds), hi = std::max(lo, maxLoadSeconds);
    load.due = now() + lo + (hi - lo) * nextUniform();
    loads_.push_back(std::move(load));
}

// A second request while one is under way is ignored, so a unit has at most one pending load.
// Starting a load also clears loaded, so the advert cannot be shown until it finishes.
void HouseAds::startLoad(std::shared_ptr<Unit> unit, int kind) {
    if (!unit || unit->loading) return;
    unit->loading = true;
    unit->loaded = false;
    PendingLoad l;
    l.unit = unit;
    l.kind = kind;
    scheduleLoad(std::move(l));
}

void HouseAds::finishLoads() {
    double t = now();
    // Due loads are moved out before any is handled, because a failed banner appends to loads_ and
    // would invalidate an iterator into it.
    std::vector<PendingLoad> due;
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (it->due <= t) {
            due.push_back(std::move(*it));
            it = loads_.erase(it);
        } else {
            ++it;
        }
    }
    for (PendingLoad& l : due) {
        // Drawn as the load ends, so a changed rate applies to loads already under way.
        l.fails = nextUniform() < std::clamp(failRate, 0.f, 1.f);
        if (l.kind == kPlacement) {
            std::erase(loadingPlacements_, l.placement);
            if (l.fails) {
                // The name is copied into the notification, since the load is gone by the time it
                // runs.
                post([this, p = l.placement] {
                    if (listener_) listener_->onVideoAdsError("no fill for placement " + p);
                });
                continue;
            }
            readyPlacements_.push_back(l.placement);
            post([this, p = l.placement] {
                if (listener_) listener_->onVideoAdsReady(p);
            });
            continue;
        }
        std::shared_ptr<Unit> unit = l.unit.lock();
        // The caller dropped or destroyed the advert while it loaded, so there is nothing to
        // report to.
        if (!unit || unit->destroyed) continue;
        unit->loading = false;
        unit->loaded = !l.fails;
        if (l.kind == kBanner) {
            if (unit->loaded) {
                // Starts the rotation period afresh for the new banner.
                bannerShownAt_ = t;
                layOut();
            } else {
                // A banner that did not fill asks again, as a phone's banner view does.
                startLoad(unit, kBanner);
                // startLoad has just appended its entry, so back() is that one; the fixed retry
                // delay replaces its random due time.
                loads_.back().due = t + bannerRetrySeconds;
            }
        }
    }
}

// Callbacks go through this queue so that a caller is not re-entered from inside its own request.
// Order is kept.
void HouseAds::post(std::function<void()> notification) {
    notices_.push_back(std::move(notification));
}

// --- MobileAdsService ---

void HouseAds::initialize(std::function<void()> onComplete) {
    if (onComplete) post(std::move(onComplete));
}

// The unit size and place are ignored; the banner has one spot, set in buildCanvas. The new unit
// replaces the previous one and is not loaded yet, so layOut hides the strip until a load
// succeeds.
std::shared_ptr<BannerView> HouseAds::createBanner(const std::string&, AdSize, AdPosition) {
    bannerUnit_ = std::make_shared<Unit>();
    layOut();
    return std::make_shared<HouseBanner>(*this, bannerUnit_);
}

void HouseAds::bannerDestroyed(const Unit& unit) {
    // Compared by address: destroying an older banner after a new one was created must not take
    // the new one down.
    if (bannerUnit_.get() == &unit) bannerUnit_.reset();
    layOut();
}

bool HouseAds::bannerVisible() const {
    return bannerUnit_ && bannerUnit_->loaded && !bannerUnit_->destroyed;
}

std::shared_ptr<InterstitialAd> HouseAds::createInterstitial(const std::string&) {
    return std::make_shared<HouseInterstitial>(*this, std::make_shared<Unit>());
}

std::shared_ptr<RewardBasedVideoAd> HouseAds::rewardBasedVideo() {
    return rewarded_;
}

void HouseAds::showInterstitialUnit(std::shared_ptr<Unit> unit) {
    // Checked before shownUnit_ changes, since endShown needs the unit of the advert that is
    // already running.
    if (showing_ != Showing::None) return;
    shownUnit_ = std::move(unit);
    showFullScreen(Showing::Interstitial, {}, false);
}

void HouseAds::showRewardedUnit(std::shared_ptr<Unit> unit) {
    if (showing_ != Showing::None) return;
    shownUnit_ = std::move(unit);
    showFullScreen(Showing::RewardedVideo, {}, true);
}

// --- VideoAdsService ---

void HouseAds::initialize(const std::string&, bool) {
    // Both placements are requested whatever the arguments say. One already loading or ready is
    // skipped, so calling this again does not queue it twice.
    for (const char* p : {"Rewarded_Android", "Interstitial_Android"}) {
        if (std::find(loadingPlacements_.begin(), loadingPlacements_.end(), p) !=
                loadingPlacements_.end() ||
            isReady(p))
            continue;
        loadingPlacements_.push_back(p);
        PendingLoad l;
        l.kind = kPlacement;
        l.placement = p;
        scheduleLoad(std::move(l));
    }
}

void HouseAds::setListener(VideoAdsListener* listener) {
    // Not owned. The listener must be cleared before it is destroyed, because queued notifications
    // look it up only when they run.
    listener_ = listener;
}

bool HouseAds::isReady(const std::string& placementId) const {
    return std::find(readyPlacements_.begin(), readyPlacements_.end(), placementId) !=
           readyPlacements_.end();
}

void HouseAds::show(const std::string& placementId) {
    if (showing_ != Showing::None || !isReady(placementId)) {
        // Worded now, because the state that caused the refusal may have changed by the time the
        // notification runs.
        std::string why =
            showing_ != Showing::None ? "another advert is on screen" : "it has not loaded";
        // The refusal also reports a finish with Failed, so a caller waiting for the end of the
        // advert is not left hanging.
        post([this, placementId, why] {
            if (!listener_) return;
            listener_->onVideoAdsError(
                fmt::format("placement {} cannot show: {}", placementId, why));
            listener_->onVideoAdsFinish(placementId, ShowResult::Failed);
        });
        // A placement that was not ready starts loading for the next time.
        if (!isReady(placementId) && std::find(loadingPlacements_.begin(), loadingPlacements_.end(),
                                               placementId) == loadingPlacements_.end()) {
            loadingPlacements_.push_back(placementId);
            PendingLoad l;
            l.kind = kPlacement;
            l.placement = placementId;
            scheduleLoad(std::move(l));
        }
        return;
    }
    // A ready placement is good for one showing; endShown queues its next load.
    std::erase(readyPlacements_, placementId);
    // The name decides the form: "Rewarded_Android" plays as a video, "Interstitial_Android" is a
    // still picture with a countdown.
    bool asVideo = placementId.find("Interstitial") == std::string::npos;
    showFullScreen(Showing::Placement, placementId, asVideo);
    post([this, placementId] {
        if (listener_) listener_->onVideoAdsStart(placementId);
    });
}

// --- the full-screen advert ---

HouseCreative HouseAds::pickCreative() {
    std::vector<HouseCreative> list;
    // Asked for on each pick, so the list may change between adverts. Banner and full-screen
    // adverts advance the same index: with 3 creatives, index 4 shows number 1. The built-in entry
    // keeps the list from being empty, which the modulo needs.
    if (creatives) list = creatives();
    if (list.empty())
        list.push_back({"LAST SHOT",
                        "Every mission's last kill replays as a slow bullet.",
                        "PLAY NOW",
                        {0.95f, 0.72f, 0.2f, 1},
                        "Last Shot: every last kill replays as a slow bullet"});
    return list[creativeIndex_++ % list.size()];
}

void HouseAds::showFullScreen(Showing kind, const std::string& placement, bool asVideo) {
    showing_ = kind;
    shownPlacement_ = placement;
    // update compares this with the current scene and ends an advert whose scene has gone.
    shownScene_ = world().sceneName();
    shownAsVideo_ = asVideo;
    shownAt_ = now();
    rewardGiven_ = false;
    // Must be read before the mute below, or closing the advert would restore silence.
    savedVolume_ = world().audio().volume();
    world().audio().setVolume(0.f);
    HouseCreative c = pickCreative();
    if (auto* l = headline_.get()) l->setText(c.headline);
    if (auto* l = body_.get()) l->setText(c.body);
    if (auto* l = action_.get()) {
        l->setText(c.action);
        l->setColor(c.accent);
    }
    if (auto* o = full_.get()) o->setActive(true);
    if (auto* o = progress_.get()) o->setActive(asVideo);
    // The bullet and its target: moving in a video, a still picture on an interstitial.
    if (auto* o = streak_.get()) o->setActive(true);
    if (auto* o = target_.get()) o->setActive(true);
    // A video may be closed at any time (closing early forgoes the reward); an interstitial's
    // close control appears after its countdown.
    if (auto* o = close_.get()) o->setActive(asVideo);
    world().log().info(fmt::format("advert shown: {}", asVideo ? "video" : "interstitial"));
}

// Also resets showing_ and lets go of the unit, so endShown reads what it needs from them before
// calling this.
void HouseAds::hideFullScreen() {
    if (auto* o = full_.get()) o->setActive(false);
    world().audio().setVolume(savedVolume_);
    showing_ = Showing::None;
    shownUnit_.reset();
}

void HouseAds::CloseAd() {
    if (showing_ == Showing::None) return;
    // Enforces the interstitial's countdown here as well as by hiding the button, because the
    // operation can also be called by name.
    if (!shownAsVideo_ && now() - shownAt_ < closeAfterSeconds) return;
    endShown(true);
}

// Common end for a player's close, a video that has run its course and a scene change. It settles
// the result, frees the screen and then queues the news.
void HouseAds::endShown(bool closedByPlayer) {
    Showing kind = showing_;
    std::string placement = shownPlacement_;
    // A video counts as watched only once its reward was given; a still counts once its countdown
    // is over.
    bool watched = rewardGiven_ || (!shownAsVideo_ && now() - shownAt_ >= closeAfterSeconds);
    if (shownUnit_) shownUnit_->loaded = false; // a shown advert is used up
    hideFullScreen();
    world().log().info(fmt::format("advert closed: {}", watched ? "watched" : "closed early"));
    if (!closedByPlayer) world().log().info("the advert on screen closed with its scene");
    if (kind == Showing::RewardedVideo) {
        // A reward was queued earlier than this, so subscribers hear of it before the close. The
        // captured pointer keeps the rewarded video alive until the notification has run.
        post([r = rewarded_] { r->fireClosed(); });
    } else if (kind == Showing::Placement) {
        ShowResult result = watched ? ShowResult::Finished : ShowResult::Skipped;
        post([this, placement, result] {
            if (listener_) listener_->onVideoAdsFinish(placement, result);
        });
        // Placements reload by themselves; an interstitial or rewarded unit waits for its caller's
        // next loadAd.
        loadingPlacements_.push_back(placement);
        PendingLoad l;
        l.kind = kPlacement;
        l.placement = placement;
        scheduleLoad(std::move(l));
    }
}

// Loads finish first and notifications go out last, so news raised along the way is queued before
// the queue is emptied.
void HouseAds::update() {
    finishLoads();
    if (showing_ != Showing::None) {
        if (world().sceneName() != shownScene_) {
            endShown(false);
        } else {
            double elapsed = now() - shownAt_;
            if (shownAsVideo_) {
                float share = static_cast<float>(std::min(1.0, elapsed / videoSeconds));
                if (auto* f = progressFill_.get()) f->setFillAmount(share);
                if (auto* s = streak_.get())
                    if (auto* rt = s->get<eng::RectTransform>()) {
                        // A sweep across the card takes 1.6 seconds and repeats: at 2.4 seconds
                        // elapsed the remainder is 0.8, the phase 0.5 and x is 0, the middle.
                        double phase = std::fmod(elapsed, 1.6) / 1.6;
                        rt->setAnchoredPosition({static_cast<float>(-380 + 760 * phase), -20});
                    }
                if (auto* t = target_.get())
                    if (auto* rt = t->get<eng::RectTransform>()) {
                        // Swings between 60 and 80 units, about once a second.
                        float pulse = 70.f + 10.f * std::sin(static_cast<float>(elapsed) * 6.f);
                        rt->setSize({pulse, pulse});
                    }
                // Rounded up, so 4.2 seconds left reads as 5 and the count does not show 0 while
                // time remains.
                if (auto* l = countdown_.get())
                    l->setText(rewardGiven_ ? "Reward earned"
                                            : fmt::format("Reward in {:.0f} s",
                                                          std::ceil(videoSeconds - elapsed)));
                // Tested before the reward branch, so a video gets its reward in one update and
                // closes in a later one, even with closeAfterReward at 0.
                if (rewardGiven_ && elapsed >= videoSeconds + closeAfterReward) {
                    endShown(true);
                } else if (!rewardGiven_ && elapsed >= videoSeconds) {
                    rewardGiven_ = true;
                    // Only the rewarded video has reward subscribers. A placement learns the same
                    // from the Finished result that endShown sends.
                    if (showing_ == Showing::RewardedVideo)
                        post([r = rewarded_] { r->fireRewarded(Reward{}); });
                }
            } else {
                // A still advert does not close on its own; it waits for the player or a scene
                // change.
                bool open = elapsed >= closeAfterSeconds;
                if (auto* o = close_.get()) o->setActive(open);
                if (auto* l = countdown_.get())
                    l->setText(open ? ""
                                    : fmt::format("Close in {:.0f}",
                                                  std::ceil(closeAfterSeconds - elapsed)));
            }
        }
    }
    if (bannerVisible() && now() - bannerShownAt_ > bannerRotateSeconds) {
        // Restarted before the redraw, and layOut then takes the next creative.
        bannerShownAt_ = now();
        layOut();
    }
    // Notifications reach their listeners one frame after what caused them, never inside
    // the call that caused them.
    std::deque<std::function<void()>> notices;
    // Swapped out first, so a handler that posts again adds to a fresh queue, delivered on the
    // next update, and the loop runs over a list nobody changes.
    notices.swap(notices_);
    for (auto& n : notices)
        n();
}

// --- drawing ---

void HouseAds::layOut() {
    bool on = bannerVisible();
    if (auto* b = banner_.get()) b->setActive(on);
    // Returning before pickCreative keeps a hidden banner from using up a creative.
    if (!on) return;
    HouseCreative c = pickCreative();
    if (auto* t = bannerText_.get()) t->setText(c.banner.empty() ? c.headline : c.banner);
    if (auto* a = bannerAccent_.get()) a->setColor(c.accent);
}

// Runs once from awake and leaves both parts hidden: layOut switches the banner on, showFullScreen
// the advert. Texts start empty and are filled in from the creative at that point.
void HouseAds::buildCanvas() {
    eng::World& w = world();
    // This object is the adverts' canvas root, drawn above every scene's canvases.
    eng::Object& root = object();
    if (!root.get<eng::Canvas>()) root.add<eng::Canvas>(kCanvasOrder);

    eng::Object& banner = eng::ui::element(w, root, "Banner", eng::Anchors::bottom(),
                                           {0, kBannerHeight / 2}, {kBannerWidth, kBannerHeight});
    auto& bg = eng::ui::image(w, banner, "Background", eng::Anchors::stretch(), {0, 0}, {0, 0},
                              {0.07f, 0.08f, 0.11f, 0.96f});
    (void)bg;
    auto& accent = eng::ui::image(w, banner, "Accent", eng::Anchors::left(), {4, 0}, {8, 50},
                                  {0.95f, 0.72f, 0.2f, 1});
    auto& text = eng::ui::label(w, banner, "Text", eng::Anchors::stretch(), {8, 0}, {-24, 0}, "",
                                15.f, {0.94f, 0.95f, 0.97f, 1});
    eng::ui::label(w, banner, "Tag", eng::Anchors::right(), {-16, 12}, {28, 18}, "AD", 12.f,
                   {0.6f, 0.64f, 0.7f, 1});
    banner.setActive(false);
    banner_ = eng::Handle<eng::Object>(&banner);
    bannerText_ = eng::Handle<eng::Label>(&text);
    bannerAccent_ = eng::Handle<eng::Image>(&accent);

    eng::Object& full =
        eng::ui::element(w, root, "FullScreen", eng::Anchors::stretch(), {0, 0}, {0, 0});
    // The backdrop takes every pointer, so nothing beneath the advert reacts to a tap.
    eng::ui::image(w, full, "Backdrop", eng::Anchors::stretch(), {0, 0}, {0, 0},
                   {0.02f, 0.03f, 0.05f, 0.97f});
    auto& card = eng::ui::image(w, full, "Card", eng::Anchors::center(), {0, 10}, {920, 470},
                                {0.16f, 0.2f, 0.3f, 1}, "gradient");
    card.setRounded(true);
    // Headline, texts, streak and target are children of the card, so their positions are card
    // coordinates, the same ones update uses to move the streak from -380 to 380, past the target
    // at 360.
    eng::Object& cardObj = card.object();
    auto& head = eng::ui::label(w, cardObj, "Headline", eng::Anchors::top(), {0, -60}, {860, 70},
                                "", 52.f, {1, 1, 1, 1});
    head.setBold(true);
    auto& body = eng::ui::label(w, cardObj, "Body", eng::Anchors::center(), {0, 40}, {840, 90}, "",
                                28.f, {0.85f, 0.88f, 0.93f, 1});
    auto& act = eng::ui::label(w, cardObj, "Action", eng::Anchors::bottom(), {0, 60}, {600, 60}, "",
                               34.f, {0.95f, 0.72f, 0.2f, 1});
    act.setBold(true);
    auto& streak = eng::ui::image(w, cardObj, "Streak", eng::Anchors::center(), {-380, -20},
                                  {120, 10}, {1.f, 0.85f, 0.4f, 1});
    // Moving decoration should not take pointers meant for the controls.
    streak.setRaycastTarget(false);
    auto& ring = eng::ui::image(w, cardObj, "Target", eng::Anchors::center(), {360, -20}, {70, 70},
                                {0.95f, 0.3f, 0.25f, 1}, "ring");
    ring.setRaycastTarget(false);
    auto& count = eng::ui::label(w, full, "Countdown", eng::Anchors::top(), {0, -40}, {700, 44}, "",
                                 26.f, {0.8f, 0.83f, 0.9f, 1});
    // A thumb's height on the smallest phone: 104 of the canvas's 720 units are 9 mm on a
    // 6-inch 2400x1080 screen.
    eng::Button& close = eng::ui::button(w, full, "CloseAd", eng::Anchors::topRight(), {-110, -62},
                                         {180, 104}, {}, eng::ui::Caption{"CLOSE"}, "rounded");
    close.onClick().add(*this, "CloseAd");
    eng::Object& bar =
        eng::ui::element(w, full, "Progress", eng::Anchors::bottom(), {0, 70}, {760, 22});
    eng::ui::image(w, bar, "Track", eng::Anchors::stretch(), {0, 0}, {0, 0},
                   {0.25f, 0.28f, 0.35f, 1}, "rounded");
    auto& fill = eng::ui::image(w, bar, "Fill", eng::Anchors::stretch(), {0, 0}, {-6, -6},
                                {0.3f, 0.85f, 0.45f, 1});
    // Starts empty and grows from the left as update sets the share of the video played.
    fill.setFill(eng::FillMethod::Horizontal, eng::FillOrigin::Left, 0.f);
    full.setActive(false);

    // Kept as handles, which read empty once an element is gone; that is why showFullScreen and
    // update test each one before use.
    full_ = eng::Handle<eng::Object>(&full);
    headline_ = eng::Handle<eng::Label>(&head);
    body_ = eng::Handle<eng::Label>(&body);
    action_ = eng::Handle<eng::Label>(&act);
    countdown_ = eng::Handle<eng::Label>(&count);
    close_ = eng::Handle<eng::Object>(&close.object());
    progress_ = eng::Handle<eng::Object>(&bar);
    progressFill_ = eng::Handle<eng::Image>(&fill);
    streak_ = eng::Handle<eng::Object>(&streak.object());
    target_ = eng::Handle<eng::Object>(&ring.object());
}

} // namespace kits
