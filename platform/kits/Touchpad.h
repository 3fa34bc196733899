// An on-screen touchpad of the touch controls: an interface area that turns a finger's drag
// into two axes, "Horizontal" and "Vertical". The axes are look rates: the drag of the current
// frame in canvas units times the sensitivity, divided by the frame's length in 60ths of a
// second (so the view, which turns by rate x time, follows the finger the same way at any
// frame rate), limited to -maxRate .. maxRate, and 0 in a frame in which the finger did not move.
// It takes one finger at a time. Touchpads are read by their controller name through TouchControls.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/PointerHandler.h"

#include <optional>
#include <string>
#include <string_view>

namespace kits {

class Touchpad : public eng::Behaviour, public eng::PointerHandler {
public:
    explicit Touchpad(std::string controllerName = "Touchpad")
        : controllerName_(std::move(controllerName)) {}

    // Axis value per canvas unit dragged in a 60th of a second.
    float sensitivity = 0.1f;
    float maxRate = 4.f;

    const std::string& controllerName() const { return controllerName_; }
    // "Horizontal" or "Vertical"; any other name reads 0.
    float axis(std::string_view name) const;
    bool held() const { return pointer_.has_value(); }
    void release();

    PointerKinds pointerKinds() const override { return Down | Up | BeginDrag | Drag | EndDrag; }
    bool usesDragThreshold() const override { return false; }
    void onPointerDown(const eng::PointerEvent& e) override;
    void onPointerUp(const eng::PointerEvent& e) override;
    void onDrag(const eng::PointerEvent& e) override;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    // Frame whose input the drag belongs to: device events arrive before the frame runs.
    long long inputFrame() const;

    std::string controllerName_;
    std::optional<int> pointer_;
    eng::Vec2 drag_{0};
    long long dragFrame_ = -1;
    bool warnedBadDelta_ = false;
};

} // namespace kits
