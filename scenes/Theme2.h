// "Theme2": a harbour at dusk, missions 6 to 10.
#pragma once

#include "ThemeContent.h"

namespace scenes {

const ThemeContent& theme2Content();

} // namespace scenes
