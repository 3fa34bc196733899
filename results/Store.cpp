/*
 * Shows the player's coins with a hint on earning more, and pays for a rewarded video. start()
 * fills the labels once; after that only PayForVideo() refreshes the cash figure, reached through
 * the callback that VideoForCoins() hands to the advert manager. The stored total is read again at
 * payment, so the label is never the source of the sum.
 */
#include "Store.h"

#include "ads/AdManager.h"
#include "engine/World.h"
#include "flow/GameAudio.h"
#include "progress/ProgressKeys.h"

#include <algorithm>
#include <climits>
#include <string>

Store::Store() {
    op("Close", &Store::Close);
    op("VideoForCoins", &Store::VideoForCoins);
}

// Read once per panel object: reopening the panel in the same visit shows the same figure.
void Store::start() {
    const eng::SettingsStore& store = world().store();
    if (eng::Label* l = cashText.get()) l->setText(std::to_string(progress::totalMoney(store)));
    if (eng::Label* l = EarnText.get()) l->setText(earnLine());
    // Uses the same test as earnLine(), so the text offers a video only when the button is shown.
    if (eng::Object* b = VideoButton.get()) b->setActive(AdManager::instance.live());
}

std::string Store::earnLine() const {
    const std::string how = AdManager::instance.live()
                                ? "Watch a video for " + std::to_string(kVideoCoins) +
                                      " coins, or win missions: every win pays, replays too."
                                : std::string("Win missions to earn coins; replays pay too.");
    // A missing key reads as 0 and is raised to mission 1. With 3 unlocked, MissionPay[2] is
    // quoted; past the table's end the mission line is left out.
    const int newest = std::max(progress::levelsUnlocked(world().store()), 1);
    const auto i = std::size_t(newest - 1);
    if (i >= MissionPay.size()) return how;
    return how + "\nMission " + std::to_string(newest) + " pays " + std::to_string(MissionPay[i]) +
           " coins.";
}

void Store::Close() {
    if (auto* audio = world().service<flow::GameAudio>())
        audio->PlaySound(flow::sounds::panelClosed);
    // Set to 1 whatever it was before, so time runs normally once the panel closes.
    world().setTimeScale(1.f);
    if (eng::Object* m = Menupanel.get()) m->setActive(true);
    object().setActive(false);
}

void Store::VideoForCoins() {
    AdManager* ads = AdManager::instance.get();
    if (!ads) {
        world().log().info("VideoForCoins: no advert manager in this run; no video to show");
        return;
    }
    // The panel may be gone by the time the video ends; then nothing is paid to it.
    eng::Handle<Store> self(this);
    ads->ShowRewardVideoWithCallback([self](bool rewarded) {
        if (Store* s = self.get(); s && rewarded) s->PayForVideo();
    });
}

void Store::PayForVideo() {
    eng::SettingsStore& store = world().store();
    int money = progress::totalMoney(store);
    // The limit is tested by subtraction because adding first could overflow an int. If only 10
    // coins fit below INT_MAX and the payment is larger, the total becomes INT_MAX and the log
    // says 10.
    int paid = money > INT_MAX - kVideoCoins ? INT_MAX : money + kVideoCoins;
    progress::setTotalMoney(store, paid);
    world().log().info("VideoCoins" + std::to_string(paid - money));
    if (eng::Label* l = cashText.get()) l->setText(std::to_string(paid));
}
