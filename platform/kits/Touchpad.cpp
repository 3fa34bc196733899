// The on-screen touchpad: see Touchpad.h.
#include "Touchpad.h"

#include "TouchControls.h"

#include "engine/Log.h"
#include "engine/PointerEvent.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace kits {

long long Touchpad::inputFrame() const {
    return world().time().frameCount + 1;
}

float Touchpad::axis(std::string_view name) const {
    if (!attached() || dragFrame_ != world().time().frameCount) return 0.f;
    float v;
    if (name == "Horizontal")
        v = drag_.x;
    else if (name == "Vertical")
        v = drag_.y;
    else
        return 0.f;
    // The drag is a distance; the view turns by a rate times the frame's length. Real time,
    // not scaled: a slowed game turns slower, as it does for every other look source.
    const float dt = world().time().unscaledDeltaTime;
    const float frames = dt > 0.f ? dt * 60.f : 1.f;
    return std::clamp(v * sensitivity / frames, -maxRate, maxRate);
}

void Touchpad::release() {
    pointer_.reset();
    drag_ = eng::Vec2(0);
    dragFrame_ = -1;
}

void Touchpad::onPointerDown(const eng::PointerEvent& e) {
    if (!pointer_) pointer_ = e.pointerId;
}

void Touchpad::onPointerUp(const eng::PointerEvent& e) {
    if (pointer_ == e.pointerId) release();
}

void Touchpad::onDrag(const eng::PointerEvent& e) {
    if (pointer_ != e.pointerId) return;
    if (!std::isfinite(e.canvasDelta.x) || !std::isfinite(e.canvasDelta.y)) {
        if (!warnedBadDelta_) {
            world().log().info("Touchpad: dropped a drag that is not a number");
            warnedBadDelta_ = true;
        }
        return;
    }
    const long long f = inputFrame();
    if (dragFrame_ != f) {
        drag_ = eng::Vec2(0);
        dragFrame_ = f;
    }
    drag_ += e.canvasDelta;
}

void Touchpad::onEnable() {
    TouchControls::add(*this);
}
void Touchpad::onDisable() {
    release();
    TouchControls::remove(*this);
}
void Touchpad::onDestroy() {
    TouchControls::remove(*this);
}

} // namespace kits
