// A body pushed by an on-screen stick: each report of the stick's position (x, y) adds the
// force (x, 0, y) × frame time × 1000 to the rigid body on its own object, applied over the
// next physics step. Scaled frame time, so a frozen game does not push.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "kits/OnScreenStick.h"

#include <string_view>

class MoveObject : public eng::Behaviour, public kits::OnScreenStick::Receiver {
public:
    static constexpr float kForcePerUnit = 1000.f;

    // --- operation the on-screen stick calls ---
    void Move(eng::Vec2 axis);

    // The stick's 2-D operation by name ("Move").
    bool callAxisOp(std::string_view op, eng::Vec2 axis) override;

private:
    bool warnedNoBody_ = false;
};
