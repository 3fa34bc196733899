// The on-screen movement stick of the touch controls: a round base that a finger grabs and a
// knob that follows the finger within the base's reach. Its axes are the knob's offset from
// the centre as fractions of that reach, each in -1 .. 1. One finger holds it at a time, so
// other fingers can look and fire meanwhile. reset() lets go whatever the finger is doing:
// pausing must not leave the player walking when the game resumes.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/PointerHandler.h"

#include <optional>

namespace eng {
class Object;
}

namespace kits {

class Joystick : public eng::Behaviour, public eng::PointerHandler {
public:
    // How far the knob can travel from the centre, in canvas units.
    float movementRange = 100.f;
    // The knob moved with the finger; optional (the axes work without one).
    eng::Handle<eng::Object> knob;

    eng::Vec2 axes() const { return axes_; }
    float horizontal() const { return axes_.x; }
    float vertical() const { return axes_.y; }
    // A finger is holding the stick.
    bool held() const { return pointer_.has_value(); }

    // Axes 0, the finger released (its further moves are ignored until it lifts and touches
    // again) and the knob back in the centre.
    void reset();

    PointerKinds pointerKinds() const override { return Down | Up | BeginDrag | Drag | EndDrag; }
    bool usesDragThreshold() const override { return false; }
    void onPointerDown(const eng::PointerEvent& e) override;
    void onPointerUp(const eng::PointerEvent& e) override;
    void onDrag(const eng::PointerEvent& e) override;
    void onEndDrag(const eng::PointerEvent& e) override;

protected:
    void onDisable() override { reset(); }

private:
    void follow(const eng::PointerEvent& e);
    void placeKnob();

    eng::Vec2 axes_{0};
    std::optional<int> pointer_;  // the finger holding the stick
    std::optional<int> released_; // a finger let go by reset() that has not lifted yet
    bool warnedBadPosition_ = false;
};

} // namespace kits
