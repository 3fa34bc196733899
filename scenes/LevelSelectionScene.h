// "LevelSelection": eight level sets of five numbered level buttons, the set arrows, the play
// and back buttons, and the pages the screen switches.
#pragma once

#include "engine/SceneBuild.h"

namespace scenes {

void buildLevelSelection(eng::SceneBuild& build);

} // namespace scenes
