// "Loading": the screen that loads the next scene in the background behind a progress bar.
#pragma once

#include "engine/SceneBuild.h"

namespace scenes {

void buildLoading(eng::SceneBuild& build);

} // namespace scenes
