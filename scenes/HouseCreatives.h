// What the house adverts say: the next weapon the player can buy with its figures, the next
// set of missions, and the bullet camera. Read from the content tables and the player's
// progress each time an advert is made, so they follow the player through the game.
#pragma once

#include "kits/HouseAds.h"

#include <vector>

namespace eng {
class World;
}

namespace scenes {

std::vector<kits::HouseCreative> houseCreatives(eng::World& w);

} // namespace scenes
