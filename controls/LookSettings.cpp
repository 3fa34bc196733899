// The look settings control: see LookSettings.h.
#include "LookSettings.h"

#include "engine/Label.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"
#include "progress/LookPreferences.h"

#include <string>

LookSettings::LookSettings() {
    op("SensitivityUp", &LookSettings::SensitivityUp);
    op("SensitivityDown", &LookSettings::SensitivityDown);
    op("ToggleInvert", &LookSettings::ToggleInvert);
}

void LookSettings::start() {
    refresh();
}

// Reads both values from the store of the player's own world, so callers must save a change before
// calling this.
void LookSettings::apply(kits::FpsPlayer& player) {
    eng::World& w = player.world();
    // The stored speed is a whole percentage and the player takes a factor: 100 becomes 1.0, 50
    // becomes 0.5.
    player.lookSensitivity =
        static_cast<float>(progress::lookSensitivity(w.store(), w.log())) / 100.f;
    player.invertLook = progress::invertLook(w.store());
}

void LookSettings::applyToAll(eng::World& w) {
    for (kits::FpsPlayer* p : w.findAll<kits::FpsPlayer>(true))
        apply(*p);
}

void LookSettings::SensitivityUp() {
    eng::World& w = world();
    const int now = progress::lookSensitivity(w.store(), w.log());
    // Saved first, because applyToAll and refresh take no value and read the store again; run
    // earlier, they would spread and show the old speed.
    progress::setLookSensitivity(w.store(), progress::lookSensitivityStep(now, 1));
    applyToAll(w);
    refresh();
}

void LookSettings::SensitivityDown() {
    eng::World& w = world();
    const int now = progress::lookSensitivity(w.store(), w.log());
    progress::setLookSensitivity(w.store(), progress::lookSensitivityStep(now, -1));
    applyToAll(w);
    refresh();
}

void LookSettings::ToggleInvert() {
    eng::World& w = world();
    // Flips the stored flag, not a player's copy, so the switch also works in a world without
    // players.
    progress::setInvertLook(w.store(), !progress::invertLook(w.store()));
    applyToAll(w);
    refresh();
}

void LookSettings::refresh() {
    eng::World& w = world();
    // Each label is checked on its own, so a panel may leave either one unset.
    if (auto* t = SensitivityText.get())
        t->setText(std::to_string(progress::lookSensitivity(w.store(), w.log())) + "%");
    if (auto* t = InvertText.get())
        t->setText(progress::invertLook(w.store()) ? "INVERT: ON" : "INVERT: OFF");
}
