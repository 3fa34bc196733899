// "WeaponSelection": the weapon shop, with the weapon on show turning on a lit stand, its
// stats card, the three category tabs, buying and selecting, and the ways on.
#pragma once

#include "engine/SceneBuild.h"

namespace scenes {

void buildWeaponSelection(eng::SceneBuild& build);

} // namespace scenes
