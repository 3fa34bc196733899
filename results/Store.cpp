#include "Store.h"

#include "AudioManager.h"

#include "engine/World.h"
#include "progress/ProgressKeys.h"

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
    if (eng::Label* l = cashText.get())
        l->setText(std::to_string(progress::totalMoney(world().store())));
}

void Store::Close() {
    if (AudioManager* am = AudioManager::instance.get()) am->PlaySound(kPanelClosedSound);
    world().setTimeScale(1.f);
    if (eng::Object* m = Menupanel.get()) m->setActive(true);
    object().setActive(false);
}

void Store::VideoForCoins() {}
