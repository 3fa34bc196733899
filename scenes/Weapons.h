// The weapon content table: every weapon of the shop and the character kit, by category, with
// its handling, its price and the look of its model. Primary weapon n (counting from 1) is the
// one stored under "SelWeapon1" = n; the shop and the mission's inventory read the same lists.
#pragma once

#include "engine/ModelPicture.h"
#include "kits/WeaponSpec.h"

#include <vector>

namespace kits {
class WeaponInventory;
}

namespace scenes {

struct WeaponEntry {
    kits::WeaponSpec spec;
    int price = 0;
    // Owned without purchase (its price is still shown).
    bool granted = false;
};

const std::vector<WeaponEntry>& primaryWeapons();
const std::vector<WeaponEntry>& secondaryWeapons();
const std::vector<WeaponEntry>& meleeWeapons();

std::vector<kits::WeaponSpec> specsOf(const std::vector<WeaponEntry>& entries);
// Gives the inventory the three lists, before its start step.
void equipInventory(kits::WeaponInventory& inventory);
// The icon of every weapon of the three lists, drawn from its model, for the picture atlas.
std::vector<eng::PictureImage> weaponIcons();

} // namespace scenes
