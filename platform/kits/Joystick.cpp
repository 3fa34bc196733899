// The movement stick: see Joystick.h.
#include "Joystick.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/PointerEvent.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

#include <cmath>

namespace kits {

// The finger's id moves to released_ only if one is held, so a repeated reset keeps the id
// remembered earlier. The axes are cleared before placeKnob(), which reads them.
void Joystick::reset() {
    if (pointer_) released_ = pointer_;
    pointer_.reset();
    axes_ = eng::Vec2(0);
    placeKnob();
}

void Joystick::onPointerDown(const eng::PointerEvent& e) {
    if (pointer_) return; // a second finger on the stick does not take it over
    if (released_ == e.pointerId) return;
    pointer_ = e.pointerId;
    follow(e);
}

void Joystick::onDrag(const eng::PointerEvent& e) {
    if (pointer_ == e.pointerId) follow(e);
}

// The let-go finger is checked first and leaves the axes alone, since another finger may have
// taken the stick since the reset.
void Joystick::onPointerUp(const eng::PointerEvent& e) {
    if (released_ == e.pointerId) {
        released_.reset();
        return;
    }
    if (pointer_ != e.pointerId) return;
    pointer_.reset();
    axes_ = eng::Vec2(0);
    placeKnob();
}

// Whichever of the two events comes first clears the id, so the other matches nothing and changes
// nothing.
void Joystick::onEndDrag(const eng::PointerEvent& e) {
    onPointerUp(e);
}

void Joystick::follow(const eng::PointerEvent& e) {
    if (!std::isfinite(e.canvasPosition.x) || !std::isfinite(e.canvasPosition.y)) {
        // Keep the last good axes rather than walk off on a bad reading.
        if (!warnedBadPosition_) {
            world().log().info("Joystick: dropped a touch position that is not a number");
            warnedBadPosition_ = true;
        }
        return;
    }
    eng::Vec2 centre = object().position();
    if (auto* rt = object().get<eng::RectTransform>()) centre = rt->centerInCanvas();
    // A range of zero or less becomes 1, which keeps the division valid.
    const float range = movementRange > 0.f ? movementRange : 1.f;
    eng::Vec2 offset = (e.canvasPosition - centre) / range;
    const float len = glm::length(offset);
    // Only offsets beyond the reach are shortened, keeping their direction: with a range of 100,
    // (300, 400) becomes (3, 4), then (0.6, 0.8).
    if (len > 1.f) offset /= len;
    axes_ = offset;
    placeKnob();
}

void Joystick::placeKnob() {
    eng::Object* k = knob.get();
    if (!k) return;
    // Uses the same range rule as follow(), so axes of (0.6, 0.8) at range 100 put the knob at
    // (60, 80).
    const float range = movementRange > 0.f ? movementRange : 1.f;
    const eng::Vec3 p = k->localPosition();
    k->setLocalPosition(eng::Vec3(axes_.x * range, axes_.y * range, p.z));
}

} // namespace kits
