// "Theme3": a desert town at noon, missions 11 to 15.
#pragma once

#include "ThemeContent.h"

namespace scenes {

const ThemeContent& theme3Content();

} // namespace scenes
