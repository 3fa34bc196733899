// The desktop's stand-in for the mission's on-screen controls: keyboard, mouse and game
// controller drive the input bridge through the same operations the touch controls call, so
// a desktop player can play a mission without touching the screen. Walking comes from the
// bridge's walking buttons (and the controller's left stick), looking from the mouse while
// the right button is held or mouse look is toggled on (and from the right stick), firing
// from "Fire", reloading and zooming from their keys. It sits on the player beside the
// bridge and must step after it (the bridge clears the walking axes every frame).
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"

#include <string>

class InputControl;

namespace scenes {

class DesktopControls : public eng::Behaviour {
public:
    // Walking speed of the keys as a stick position; the sprint key pushes it all the way,
    // past the bridge's sprint threshold.
    float walkAxis = 0.7f;
    // Look rate per pixel of mouse travel in a frame, and of a full stick deflection.
    float mouseLook = 0.15f;
    float stickLook = 2.5f;
    // Keys come from the one bindings table: "Sprint", "Mouse Look", "Toggle Mouse Look",
    // "Reload", "Zoom", "Fire", and the sticks "Move X/Y" and "Look X/Y".

    bool mouseLookOn() const;

    void start() override;
    void update() override;

private:
    eng::Handle<InputControl> bridge_;
    bool firing_ = false;
    bool reloading_ = false;
    bool toggled_ = false;
};

} // namespace scenes
