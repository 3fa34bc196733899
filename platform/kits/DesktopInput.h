// Fills the player's input record from the keyboard, mouse and controller through the engine's
// named buttons and axes, so the kit is playable on a desktop before (or without) the game's
// own input bridge. It stands aside as soon as another input record is on the same object.
#pragma once

#include "InputRecord.h"

#include "engine/Behaviour.h"

namespace kits {

class DesktopInput : public eng::Behaviour, public InputRecord {
public:
    // Degrees-per-unit the look axes are given per pixel of mouse travel.
    float mouseScale = 0.12f;

    // True while another input record on the object takes precedence.
    bool standingAside() const;

    void update() override;

private:
    float axisOr(const char* named, const char* raw, float rawScale) const;
    bool buttonOr(const char* named, const char* raw) const;
    bool buttonDownOr(const char* named, const char* raw) const;
};

} // namespace kits
