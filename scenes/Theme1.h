// The first theme scene, "Theme1": a city block with five missions, the player, the mission
// controller and the mission interface.
#pragma once

#include "engine/SceneBuild.h"

namespace scenes {

void buildTheme1(eng::SceneBuild& build);

} // namespace scenes
