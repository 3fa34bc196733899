// A weapon's icon: its own model (WeaponModel's parts, the flash left out) drawn from the side
// with the muzzle to the right, for the mission's readout and the shop. Icons go into the
// interface's picture atlas under weaponIconName, made once at start.
#pragma once

#include "WeaponSpec.h"

#include "engine/ModelPicture.h"

#include <string>

namespace kits {

inline constexpr int kWeaponIconWidth = 256;
inline constexpr int kWeaponIconHeight = 96;

// "weapon Scout Carbine": the picture name of a weapon's icon.
std::string weaponIconName(const std::string& weaponName);
// Empty (no pixels) for fists, which have no model.
eng::PictureImage weaponIcon(const WeaponSpec& spec, int width = kWeaponIconWidth,
                             int height = kWeaponIconHeight);

} // namespace kits
