#include "DesktopInput.h"

#include "engine/Input.h"
#include "engine/World.h"

namespace kits {

bool DesktopInput::standingAside() const {
    for (auto* r : object().getAll<InputRecord>())
        if (r != static_cast<const InputRecord*>(this)) return true;
    return false;
}

// Names the bindings table lacks fall back to the raw device names, so a player still can
// look with the mouse, reload with R and zoom with the right button.
float DesktopInput::axisOr(const char* named, const char* raw, float rawScale) const {
    const eng::Input& in = world().input();
    if (in.bindings().count(named)) return in.getAxis(named);
    return in.rawAxis(raw) * rawScale;
}

bool DesktopInput::buttonOr(const char* named, const char* raw) const {
    const eng::Input& in = world().input();
    return in.bindings().count(named) ? in.getButton(named) : in.getKey(raw);
}

bool DesktopInput::buttonDownOr(const char* named, const char* raw) const {
    const eng::Input& in = world().input();
    return in.bindings().count(named) ? in.getButtonDown(named) : in.getKeyDown(raw);
}

void DesktopInput::update() {
    if (standingAside()) return;
    const eng::Input& in = world().input();
    leftHold = in.getButton("Left");
    rightHold = in.getButton("Right");
    forwardHold = in.getButton("Forward");
    backHold = in.getButton("Back");
    moveXButton = float(rightHold) - float(leftHold);
    moveYButton = float(forwardHold) - float(backHold);
    moveX = moveXButton;
    moveY = moveYButton;
    sprintHold = buttonOr("Sprint", "left shift") && moveY > 0;
    // The mouse moves a distance a frame; the look axes are rates (see FpsPlayer).
    const float dt = world().time().unscaledDeltaTime;
    const float frames = dt > 0.f ? dt * 60.f : 1.f;
    lookX = axisOr("Mouse X", "mouse x", mouseScale) / frames;
    // Screen y grows up, so pushing the mouse away looks up.
    lookY = axisOr("Mouse Y", "mouse y", mouseScale) / frames;
    fireHold = in.getButton("Fire");
    firePress = in.getButtonDown("Fire");
    jumpHold = in.getButton("Jump");
    jumpPress = in.getButtonDown("Jump");
    crouchHold = in.getButton("Crouch");
    reloadPress = buttonDownOr("Reload", "r");
    zoomHold = buttonOr("Zoom", "mouse 1");
    selectNextPress = in.getButtonDown("Select Next Weapon");
    selectPrevPress = in.getButtonDown("Select Previous Weapon");
    selectWeap1Press = in.getButtonDown("Select Weapon 1");
    selectWeap2Press = in.getButtonDown("Select Weapon 2");
    selectWeap3Press = in.getButtonDown("Select Weapon 3");
    selectWeap4Press = in.getButtonDown("Select Weapon 4");
    mouseWheel = in.getAxis("Mouse Scroll Wheel");
    meleePress = in.getButtonDown("Melee Attack");
    pausePress = in.getButtonDown("Pause");
}

} // namespace kits
