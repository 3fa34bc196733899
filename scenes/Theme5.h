// "Theme5": an industrial plant at night, missions 21 to 25.
#pragma once

#include "ThemeContent.h"

namespace scenes {

const ThemeContent& theme5Content();

} // namespace scenes
