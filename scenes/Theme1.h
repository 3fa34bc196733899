// The first theme scene, "Theme1": a city block with five missions. Its content table is
// built by the theme kit (ThemeKit.h).
#pragma once

#include "ThemeContent.h"

#include "engine/SceneBuild.h"

namespace scenes {

const ThemeContent& theme1Content();
void buildTheme1(eng::SceneBuild& build);

} // namespace scenes
