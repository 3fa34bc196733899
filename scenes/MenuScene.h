// The "Menu" scene: the home screen over a rooftop view of the city, with its button panel,
// the story page, the settings, store and exit panels and the loading page.
#pragma once

#include "engine/SceneBuild.h"

namespace scenes {

void buildMenu(eng::SceneBuild& build);

} // namespace scenes
