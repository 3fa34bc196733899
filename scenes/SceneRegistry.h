// Every scene the game can open, by name.
#pragma once

namespace eng {
class World;
}

namespace scenes {

void registerScenes(eng::World& world);

} // namespace scenes
