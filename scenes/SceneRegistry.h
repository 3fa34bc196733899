// Every scene the game can open, by name.
#pragma once

#include <vector>

namespace eng {
class World;
}

namespace scenes {

struct ThemeContent;

void registerScenes(eng::World& world);

// The content table of every theme the game ships, theme 1 first; a new theme is one more
// entry here, and the registry, the tests and the benchmarks that go through every theme
// pick it up from this list.
const std::vector<const ThemeContent*>& themeContents();

} // namespace scenes
