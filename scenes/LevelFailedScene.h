// "LevelFailed": the page a lost mission opens, with the reason and three ways on.
#pragma once

#include "engine/SceneBuild.h"

namespace scenes {

void buildLevelFailed(eng::SceneBuild& build);

} // namespace scenes
