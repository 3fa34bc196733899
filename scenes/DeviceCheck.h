// "DeviceCheck": a small lit 3-D view and a canvas of controls, used to check the device layer
// end to end (rendering, touches, pointers, keys, sound events).
//
// Layout on the 1280x720 canvas (centres, from the bottom-left):
//   Reload  button (300, 170), 320x140, blue, drawn first
//   Fire    button (460, 230), 320x140, red, drawn over Reload where they overlap
//   FireCount / ReloadCount labels at the top left, "Fire: N" / "Reload: N"
//   Volume  slider (1000, 200), 360x36; Mute toggle (1000, 120), 48x48
// Buttons are named after the probe operations they call. Named input "Fire" also presses the
// Fire button, so a key or a mouse button reaches the same control as a finger.
#pragma once

#include "engine/SceneBuild.h"

namespace scenes {

void buildDeviceCheck(eng::SceneBuild& build);

} // namespace scenes
