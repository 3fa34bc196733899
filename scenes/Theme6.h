// "Theme6": a jungle camp by a river, missions 26 to 30.
#pragma once

#include "ThemeContent.h"

namespace scenes {

const ThemeContent& theme6Content();

} // namespace scenes
