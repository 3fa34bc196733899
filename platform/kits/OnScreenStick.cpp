// The reporting stick: see OnScreenStick.h.
#include "OnScreenStick.h"

#include "Joystick.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace kits {

void OnScreenStick::bind(eng::Behaviour& target, std::string op) {
    // Binding again replaces the target and the name together and re-arms the error, so a second
    // wrong target gets its own log line.
    target_ = eng::Handle<eng::Behaviour>(&target);
    op_ = std::move(op);
    warned_ = false;
}

void OnScreenStick::start() {
    stick_ = eng::Handle<Joystick>(object().get<Joystick>());
}

void OnScreenStick::update() {
    Joystick* j = stick_.get();
    if (!j) return;
    if (j->held()) {
        wasHeld_ = true;
        report(j->axes());
    } else if (wasHeld_) {
        // Clearing the flag before reporting sends the resting (0, 0) once per release, not on
        // each idle frame.
        wasHeld_ = false;
        report(eng::Vec2(0));
    }
}

void OnScreenStick::report(eng::Vec2 axis) {
    eng::Behaviour* t = target_.get();
    // A null target casts to null, so it ends in the same error as a target that isn't a Receiver
    // or doesn't know the operation.
    auto* r = dynamic_cast<Receiver*>(t);
    if (r && r->callAxisOp(op_, axis)) return;
    if (!warned_) {
        warned_ = true;
        world().log().error("OnScreenStick " + object().name() + ": no receiver for " +
                            (op_.empty() ? std::string("(no operation bound)") : op_));
    }
}

} // namespace kits
