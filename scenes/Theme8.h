// "Theme8": the city centre at night, the last set, missions 36 to 40.
#pragma once

#include "ThemeContent.h"

namespace scenes {

const ThemeContent& theme8Content();

} // namespace scenes
