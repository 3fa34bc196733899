#include "Store.h"

#include "AudioManager.h"

#include "engine/World.h"
#include "progress/ProgressKeys.h"

#include <algorithm>
#include <string>

namespace {
constexpr int kPanelClosedSound = 3;
}

Store::Store() {
    op("Close", &Store::Close);
    op("VideoForCoins", &Store::VideoForCoins);
}

// Read once per panel object: reopening the panel in the same visit shows the same figure.
void Store::start() {
    const eng::SettingsStore& store = world().store();
    if (eng::Label* l = cashText.get()) l->setText(std::to_string(progress::totalMoney(store)));
    if (eng::Label* l = EarnText.get()) l->setText(earnLine());
}

std::string Store::earnLine() const {
    const std::string how = "Win missions to earn coins. Every win pays, replays too.";
    const int newest = std::max(progress::levelsUnlocked(world().store()), 1);
    const auto i = std::size_t(newest - 1);
    if (i >= MissionPay.size()) return how;
    return how + "\nMission " + std::to_string(newest) + " pays " + std::to_string(MissionPay[i]) +
           " coins.";
}

void Store::Close() {
    if (AudioManager* am = AudioManager::instance.get()) am->PlaySound(kPanelClosedSound);
    world().setTimeScale(1.f);
    if (eng::Object* m = Menupanel.get()) m->setActive(true);
    object().setActive(false);
}

void Store::VideoForCoins() {}
