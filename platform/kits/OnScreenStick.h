// An on-screen stick that reports its 2-D position to a bound operation while a finger drags
// it: every frame while it is held (the receiver may clear its axes each frame and rely on a
// fresh report), and once more with (0, 0) when it is let go. The position comes from the
// Joystick on the same object. The operation is called by name on a behaviour that takes
// 2-D arguments (a Receiver), since by-name operations otherwise take at most a scalar.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"

#include <string>
#include <string_view>

namespace kits {

class Joystick;

class OnScreenStick : public eng::Behaviour {
public:
    // A behaviour whose operations take a 2-D argument.
    class Receiver {
    public:
        virtual ~Receiver() = default;
        // False when it has no operation of that name.
        virtual bool callAxisOp(std::string_view op, eng::Vec2 axis) = 0;
    };

    // The target must also be a Receiver; anything else gets one log line and no calls.
    void bind(eng::Behaviour& target, std::string op);
    const std::string& boundOp() const { return op_; }

    void start() override;
    void update() override;

private:
    void report(eng::Vec2 axis);

    eng::Handle<Joystick> stick_;
    eng::Handle<eng::Behaviour> target_;
    std::string op_;
    bool wasHeld_ = false;
    bool warned_ = false;
};

} // namespace kits
