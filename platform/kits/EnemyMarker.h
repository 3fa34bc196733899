// The mark the interface shows over a hostile character: a copy of the mission's indicator
// template, made by the character registry for each character it registers, that follows its
// character's head on the screen as the player's camera sees it. It hides itself for
// civilians, for the dead, for characters switched off, behind the camera or off the screen,
// while the game is frozen, and whenever another camera (a cut scene, the bullet camera) has
// the screen. Its rect's bottom edge sits just above the head, so the mark never covers the
// face it points at; through a zoomed scope it shows only inside the scope's circle.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"

namespace kits {

class EnemyMarker : public eng::Behaviour {
public:
    eng::Handle<eng::Object> character;
    float heightAboveFeet = 1.9f; // metres: the top of the head
    float gapAboveHead = 6.f;     // canvas units between the head and the mark's bottom edge

    // Whether the mark showed this frame; where, is its rect's anchored position (canvas units
    // from the bottom left).
    bool shown() const { return shown_; }

    void update() override;

private:
    void show(bool on);
    bool shown_ = false;
};

} // namespace kits
