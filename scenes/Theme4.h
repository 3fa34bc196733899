// "Theme4": a mountain base in snow, missions 16 to 20.
#pragma once

#include "ThemeContent.h"

namespace scenes {

const ThemeContent& theme4Content();

} // namespace scenes
