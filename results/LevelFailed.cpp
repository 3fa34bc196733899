/*
 * Fills the page in start() from the run's mission record and the stored level number, then asks
 * for an advert. Leaving takes two steps: Home or Retry passes the beginLeaving() gate and names a
 * second operation, which loads the scene after the delay. Those names are plain text, so they
 * have to match the ones registered in the constructor.
 */
#include "LevelFailed.h"

#include "ads/AdManager.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "flow/GameAudio.h"
#include "flow/SceneFlow.h"
#include "mission/GameManager.h"
#include "progress/ProgressKeys.h"

#include <string>

namespace {
constexpr float kButtonDelay = 1.5f;

// Null for the initial value (and anything unknown): the label keeps the scene's text.
const char* reasonLine(failReason reason) {
    // There is no default case, so a compiler that checks enum switches can report a reason added
    // later; until it has a line here, it ends at the null return.
    switch (reason) {
    case failReason::KilledInnocent:
        return "You Killed an innocent!";
    case failReason::TargetMissed:
        return "Target Escaped!";
    case failReason::PlayerDead:
        return "You have been killed!";
    case failReason::TimOut:
        break;
    }
    return nullptr;
}
} // namespace

LevelFailed::LevelFailed() {
    op("Home", &LevelFailed::Home);
    op("Retry", &LevelFailed::Retry);
    op("Gohomepage", &LevelFailed::Gohomepage);
    op("GoWeaponspage", &LevelFailed::GoWeaponspage);
    op("mGames", &LevelFailed::mGames);
    op("ShowAd", &LevelFailed::ShowAd);
}

void LevelFailed::start() {
    eng::World& w = world();
    if (auto* audio = w.service<flow::GameAudio>()) {
        audio->StopMusic(true);
        audio->PlaySound(flow::sounds::levelFailed);
    }

    if (eng::Object* title = Title.get())
        w.tweens().scaleFrom(*title, eng::Vec3(0), 0.8f).ease(eng::Ease::InCubic);

    if (const GameManager* record = GameManager::instance.record()) {
        if (const char* line = reasonLine(record->FailReason))
            if (eng::Label* d = Description.get()) d->setText(line);
    } else {
        w.log().info(
            "LevelFailed: no mission controller has played in this run; no reason to show");
    }

    const int level = progress::selectedLevel(w.store());
    // A missing key reads as 0, so a fresh store shows "-" and not a mission number.
    if (level < 1) {
        w.log().info("LevelFailed: no mission selected (SelectedLevel " + std::to_string(level) +
                     ")");
        if (eng::Label* l = LevelText.get()) l->setText("-");
    } else if (eng::Label* l = LevelText.get()) {
        l->setText(std::to_string(level));
    }
    ShowAd();
}

void LevelFailed::ShowAd() {
    AdManager* ads = AdManager::instance.get();
    // Without an advert manager, or before the gap has passed, the page simply opens without one:
    // a mission failed 90 seconds after the last advert shows none.
    if (ads && ads->interstitialDue(kAdGapSeconds)) ads->ShowInterstitial1();
}

void LevelFailed::onDestroy() {
    // The music was muted for the page's own sound; it plays again wherever the player goes.
    if (auto* audio = world().service<flow::GameAudio>()) audio->StopMusic(false);
}

bool LevelFailed::beginLeaving(const char* what) {
    if (leaving_) {
        world().log().info(std::string("LevelFailed: ") + what +
                           " ignored: the page is already closing");
        return false;
    }
    // Nothing clears this flag again, so it holds for the life of the page object. Home followed
    // by Retry within the 1.5 seconds still goes to the menu.
    leaving_ = true;
    return true;
}

void LevelFailed::Home() {
    if (beginLeaving("Home"))
        flow::showLoadingPageThen(*this, LoadingPage, "Gohomepage", kButtonDelay);
}
void LevelFailed::Retry() {
    if (beginLeaving("Retry"))
        flow::showLoadingPageThen(*this, LoadingPage, "GoWeaponspage", kButtonDelay);
}
// Does not look at leaving_, so a direct call loads the scene at once, without the loading page.
void LevelFailed::Gohomepage() {
    world().loadScene(flow::scene::menu);
}
void LevelFailed::GoWeaponspage() {
    world().loadScene(flow::scene::weaponSelection);
}
// Skips beginLeaving() because opening the link does not close the page; Home and Retry still work
// afterwards.
void LevelFailed::mGames() {
    world().openURL(flow::storeSearchLink());
}
