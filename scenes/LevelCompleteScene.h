// "LevelComplete": the page a won mission opens, with its score board and three ways on.
#pragma once

#include "engine/SceneBuild.h"

namespace scenes {

void buildLevelComplete(eng::SceneBuild& build);

} // namespace scenes
