// The look settings control, on the menu's settings panel and the mission's pause panel: a
// speed that steps up and down and an invert switch, stored in the settings store at once and
// applied at once to every player of the world, so the change is felt as soon as the game
// resumes. Touch, mouse and controller look all go through the player's look rate, so one
// setting serves them all. The input bridge applies the stored values when a mission starts.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class Label;
class World;
} // namespace eng

namespace kits {
class FpsPlayer;
}

class LookSettings : public eng::Behaviour {
public:
    LookSettings();

    eng::Handle<eng::Label> SensitivityText; // "100%"
    eng::Handle<eng::Label> InvertText;      // "INVERT: OFF"

    void start() override;

    void SensitivityUp();
    void SensitivityDown();
    void ToggleInvert();

    // The stored preferences onto one player, or onto every player of the world.
    static void apply(kits::FpsPlayer& player);
    static void applyToAll(eng::World& world);

private:
    void refresh();
};
