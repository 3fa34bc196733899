// "WeaponGallery": every weapon of the shop side by side, for looking at them and for the
// contact sheet under docs/ (opened only with --scene). The models, built as the shop and the
// mission build them, lie in rows across the upper part of the screen, muzzles to the right,
// in the order of the shop's lists (primary, secondary, melee); beneath them every weapon's
// icon, drawn from the same model, with its name.
#pragma once

#include "engine/SceneBuild.h"

namespace scenes {

void buildWeaponGallery(eng::SceneBuild& build);

} // namespace scenes
