// The mission interface's on-screen controls, laid out for two thumbs on a landscape phone:
// the movement stick bottom-left, the look drag on the right half of the screen, a fire
// button for each thumb, reload, zoom (with the controller's zoom panel and slider), switch
// weapon. The pause button belongs to the mission controller's own interface. Every control
// is named after the operation it calls, so input scripts reach it with tap-on.
#pragma once

namespace eng {
class World;
class Object;
} // namespace eng

class InputControl;
class GameManager;

namespace controls {

struct MissionControls {
    eng::Object* joyStick = nullptr;
    eng::Object* fire = nullptr;     // right thumb
    eng::Object* fireLeft = nullptr; // left thumb, beside the stick
    eng::Object* reload = nullptr;
    eng::Object* zoom = nullptr;
    eng::Object* switchWeapon = nullptr;
};

// Builds the controls under `hud` (an element stretched over the canvas), wires them to the
// player's input bridge, gives the player its touch-drag look and the desktop's stand-in for
// the touch controls (unless it has them) and hands the
// stick to the controller as its JoyStick. The zoom control is the controller's ZoomBtn
// object when the scene made one, else a new "ZoomBtn".
//
// The stick reports from its own per-frame step, which must come after the bridge's (the
// bridge clears the walking axes every frame): build the player before calling this.
MissionControls buildMissionControls(eng::World& world, eng::Object& hud, InputControl& bridge,
                                     GameManager& gm);

} // namespace controls
