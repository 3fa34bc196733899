// Clearly labelled stand-ins for "Menu", "WeaponSelection" and "LevelSelection", with just
// the buttons the road between scenes needs, until the real front-end scenes replace them.
#pragma once

#include "engine/SceneBuild.h"

namespace scenes {

void buildMenuStandIn(eng::SceneBuild& build);
void buildWeaponSelectionStandIn(eng::SceneBuild& build);
void buildLevelSelectionStandIn(eng::SceneBuild& build);

} // namespace scenes
