// "Theme7": an airfield under an overcast sky, missions 31 to 35.
#pragma once

#include "ThemeContent.h"

namespace scenes {

const ThemeContent& theme7Content();

} // namespace scenes
