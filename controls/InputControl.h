// The input bridge: the one place the character kit takes the player's input from. It sits on
// the player object beside the kit's player and fills the kit's flat input record: once per
// frame from the named buttons and axes and the on-screen touchpad, and whenever an on-screen
// control calls one of its operations (fire, reload, zoom, switch weapon, the sticks). It also
// carries two bits of mission logic: the first fire press of a mission alerts the level, and
// the zoom button shows or hides the zoom panel and slider.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "kits/InputRecord.h"
#include "kits/OnScreenStick.h"

#include <string_view>

namespace kits {
class FpsPlayer;
}

class InputControl : public eng::Behaviour,
                     public kits::InputRecord,
                     public kits::OnScreenStick::Receiver {
public:
    InputControl();

    void start() override;
    void update() override;

    // --- operations the on-screen controls call ---
    void Fire(bool status);
    void Reload(bool status);
    void Zoom();
    void ZoomBtn();
    void SwitchWeapon();
    void moveMobile(eng::Vec2 axis);
    void lookMobile(eng::Vec2 axis);

    // The sticks' 2-D operations by name ("moveMobile", "lookMobile").
    bool callAxisOp(std::string_view op, eng::Vec2 axis) override;

private:
    // One D-pad axis: hold and press flags from its value and last frame's state.
    static void dpad(float v, bool& posHold, bool& negHold, bool& posPress, bool& negPress,
                     bool& posState, bool& negState);

    eng::Handle<kits::FpsPlayer> player_;
    bool xbdpLstate = false;
    bool xbdpRstate = false;
    bool xbdpUstate = false;
    bool xbdpDstate = false;
    bool warnedNoController_ = false;
    bool warnedBadAxis_ = false;
};
