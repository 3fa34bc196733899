// The mission interface's on-screen controls, laid out for two thumbs on a landscape phone:
// the movement stick bottom-left with a second fire button above it, the look drag on the
// right half of the screen, the right thumb's fire button in the bottom-right corner with
// reload, switch weapon and zoom low beside it, the zoom slider over the fire button, pause in
// the top-right corner and the power cell's controls below the crosshair; the crosshair and
// the scope view. Every control is named after the operation it calls, so input scripts reach
// it with tap-on.
//
// Sizes are canvas units (the canvas is 720 units high whatever the screen). No control is
// smaller than kMinControl on its short side: 9 mm of thumb on a 4.5-inch 854 x 480 phone,
// the smallest screen the game is laid out for, and more on anything larger. No two controls
// overlap at any width from 4:3 to 20:9.
#pragma once

#include "engine/Math.h"

#include <vector>

namespace eng {
class World;
class Object;
} // namespace eng

class InputControl;
class GameManager;

namespace scenes {

// 9 mm on a 4.5-inch 854 x 480 screen (218 pixels an inch, 0.667 pixels a canvas unit) is
// 116 units; a little more keeps the edges clear of a thumb's slip.
inline constexpr float kMinControl = 120.f;

struct MissionControls {
    eng::Object* joyStick = nullptr;
    eng::Object* fire = nullptr;     // right thumb
    eng::Object* fireLeft = nullptr; // left thumb, above the stick
    eng::Object* reload = nullptr;
    eng::Object* zoom = nullptr;
    eng::Object* switchWeapon = nullptr;
    eng::Object* pause = nullptr;
    eng::Object* zoomSlider = nullptr; // the controller's Sliderparent, shown while zoomed
    eng::Object* cellActivator = nullptr;
    eng::Object* cellCollector = nullptr;
    eng::Object* crosshair = nullptr;

    // Every control a finger presses, for layout checks.
    std::vector<eng::Object*> all() const {
        return {joyStick,     fire,  fireLeft,   reload,        zoom,
                switchWeapon, pause, zoomSlider, cellActivator, cellCollector};
    }
};

// The scope view shown while zoomed, as the controller's ZoomPanel: a mask that is solid
// everywhere but a circle the height of the screen in the middle, at any screen shape, with
// cross hairs. Build it under the game canvas before the HUD so the controls stay on top.
eng::Object& buildScopeView(eng::World& world, eng::Object& gameCanvas, GameManager& gm);

// The look settings in one row, as a "LookSettings" element centred at `at` on `parent`,
// kLookSettingsWidth x kMinControl canvas units: a caption, the speed stepped by - and + with
// the value between, and an invert switch.
inline constexpr float kLookSettingsWidth = 640.f;
eng::Object& buildLookSettings(eng::World& world, eng::Object& parent, eng::Vec2 at);

// Builds the controls under `hud` (an element stretched over the canvas), wires them to the
// player's input bridge and the controller, gives the player its touch-drag look (which lets
// the right fire button aim) and the desktop's stand-in for the touch controls (unless it has
// them) and hands the stick to the controller as its JoyStick, the zoom slider as its
// ZoomSlider and Sliderparent and the cell controls as CellActivator and CellCollector. The
// zoom control is the controller's ZoomBtn object when the scene made one, else a new
// "ZoomBtn".
//
// The stick reports from its own per-frame step, which must come after the bridge's (the
// bridge clears the walking axes every frame): build the player before calling this.
MissionControls buildMissionControls(eng::World& world, eng::Object& hud, InputControl& bridge,
                                     GameManager& gm);

} // namespace scenes
