// The weapon gallery scene. See WeaponGallery.h.
#include "WeaponGallery.h"

#include "Weapons.h"

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RenderSettings.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "kits/Weapon.h"
#include "kits/WeaponIcon.h"
#include "kits/WeaponModel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace scenes {

namespace {

using eng::Vec3;

// Both grids, the models and the icons beneath them, share this column count, so one index gives a
// weapon the same column and row in each.
constexpr int kColumns = 7;
// Where the models lie: columns this far apart, rows from the top down, seen from this far.
constexpr float kColumnStep = 0.72f;
constexpr float kRowTop = 1.12f;
constexpr float kRowStep = 0.56f;
constexpr float kCameraDistance = 5.3f;
constexpr float kShownLength = 0.6f, kShownMeleeLength = 0.45f, kMaxEnlarge = 1.4f;

// Concatenates the lists in a fixed order, which decides each weapon's place in the grid. It holds
// pointers into the lists, not copies, so they must not grow or shrink while the result is in use.
std::vector<const WeaponEntry*> everyWeapon() {
    std::vector<const WeaponEntry*> out;
    for (const auto* list : {&primaryWeapons(), &secondaryWeapons(), &meleeWeapons()})
        for (const WeaponEntry& e : *list)
            out.push_back(&e);
    return out;
}

} // namespace

void buildWeaponGallery(eng::SceneBuild& build) {
    eng::World& w = build.world();
    auto& rs = w.renderSettings();
    rs.sunDirection = glm::normalize(Vec3(-0.3f, -0.75f, 0.6f));
    rs.sunColor = {1.f, 0.97f, 0.9f, 1};
    rs.sunIntensity = 1.1f;
    rs.ambient = {0.5f, 0.52f, 0.58f, 1};
    rs.fog = false;

    auto& cam = w.create("MainCamera");
    cam.setTag("MainCamera");
    cam.setPosition({0, 0, -kCameraDistance});
    cam.lookAt({0, 0, 0});
    auto& c = cam.add<eng::Camera>(30.f);
    c.clear = eng::Camera::Clear::SolidColor;
    c.background = {0.2f, 0.23f, 0.29f, 1};
    c.nearClip = 0.5f;
    c.farClip = 20.f;

    auto& canvas = eng::ui::canvas(w, "GalleryCanvas", 0);
    const auto weapons = everyWeapon();
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        const kits::WeaponSpec& spec = weapons[i]->spec;
        // Fills row by row: index 9 gives column 2, row 1.
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        // The model, its length like the shop's, its middle at its place in the grid.
        auto& holder = w.create(spec.name);
        // Columns are centred on x = 0: column 0 lies at (0 - 3) * 0.72 = -2.16 and column 3 at 0.
        holder.setPosition({(static_cast<float>(col) - (kColumns - 1) * 0.5f) * kColumnStep,
                            kRowTop - static_cast<float>(row) * kRowStep, 0});
        holder.setEulerAngles({0, 90, 0});
        auto& model = w.create("Model", &holder);
        Vec3 lo, hi;
        kits::partsBounds(kits::weaponParts(spec), lo, hi);
        const bool melee = !spec.isFirearm();
        // A weapon 0.9 long gets 0.6 / 0.9 = 0.67, while one 0.3 long would get 2 and is held to
        // 1.4, so it still looks shorter. The floor of 0.1 keeps a model without length from
        // dividing by zero.
        const float scale = std::min(
            (melee ? kShownMeleeLength : kShownLength) / std::max(hi.z - lo.z, 0.1f), kMaxEnlarge);
        model.setLocalScale(Vec3(scale));
        // The bounds are unscaled, so their middle is multiplied by the scale before it is
        // subtracted; otherwise resized models would sit off their grid point.
        model.setLocalPosition(-(lo + hi) * 0.5f * scale);
        kits::Weapon::buildModel(w, model, spec);

        // Its icon and name in the same place of the grid below.
        const float x = (static_cast<float>(col) + 0.5f) * 1280.f / kColumns;
        // Rows land at 250, 158 and 66 above the bottom edge; a fourth would fall at -26, so the
        // layout holds 21 weapons.
        const float y = 250.f - static_cast<float>(row) * 92.f;
        auto& icon =
            eng::ui::image(w, canvas, spec.name + " icon", eng::Anchors::bottomLeft(), {x, y},
                           {160, 60}, {1, 1, 1, 1}, kits::weaponIconName(spec.name));
        icon.setRaycastTarget(false);
        eng::ui::label(w, canvas, spec.name + " name", eng::Anchors::bottomLeft(), {x, y - 40},
                       {178, 22}, spec.name, 15, {0.9f, 0.9f, 0.9f, 1});
    }
}

} // namespace scenes
