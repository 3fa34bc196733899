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
    return std::clamp(v * sensitivity, -maxRate, maxRate);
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
