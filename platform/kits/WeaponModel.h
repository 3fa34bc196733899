// The look of a weapon as a list of parts: every part's mesh, place and color in the model's
// own space (metres at true size, +z toward the muzzle, +y up, the grip near the origin). The
// same list builds the model held in front of the camera, the one turning on the shop's stand
// and the weapon's icon, so all three show one weapon. Each kind has its own silhouette: a
// pistol's slide over its frame, a rifle's curved magazine and handguard, a shotgun's tube and
// pump, a sniper's long barrel, scope and bolt, a blade's point.
//
// The first-person arms are a second list: sleeves, forearms and hands with fingers round the
// grip, and for a long gun the second hand under its fore-grip.
#pragma once

#include "WeaponSpec.h"

#include "engine/Math.h"
#include "engine/MeshPart.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Mesh;
}

namespace kits {

struct ModelPart {
    std::string name;
    std::shared_ptr<const eng::Mesh> mesh;
    eng::PartPose pose;
    eng::Color color{1, 1, 1, 1};
    bool unlit = false;
    // An earlier part this one is placed in (its pose is then in that part's space), so the
    // pieces of a magazine or a pump move as one; empty: the model's own space.
    std::string parent;
};

// Names of the parts that move on their own: the magazine drops out and back in a reload,
// the pump slides back after a shot, and the flash shows for a moment when it fires.
inline constexpr const char* kMagazinePart = "Magazine";
inline constexpr const char* kPumpPart = "Pump";
inline constexpr const char* kFlashPart = "MuzzleFlash";

// The weapon as given, or, when its look has no usable size, the same weapon with the plain
// look of its kind: never an invisible weapon. Every function below draws what this returns.
WeaponSpec drawableSpec(const WeaponSpec& spec);

std::vector<ModelPart> weaponParts(const WeaponSpec& spec);
// Where the muzzle ends and where a spent case leaves the weapon, in model space.
eng::Vec3 muzzleOf(const WeaponSpec& spec);
eng::Vec3 ejectionPortOf(const WeaponSpec& spec);
// Arms and hands holding `spec` in first person, in the same space as its parts.
std::vector<ModelPart> armsParts(const WeaponSpec& spec);

// The box round every part's mesh as placed (the flash left out): what the shop and the icon
// frame.
void partsBounds(const std::vector<ModelPart>& parts, eng::Vec3& lo, eng::Vec3& hi);
// The local matrix of a part's pose: translate, rotate (the engine's Euler order), scale.
eng::Mat4 partMatrix(const eng::PartPose& pose);

} // namespace kits
