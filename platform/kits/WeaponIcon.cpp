/*
 * Turns a weapon's model parts into a side-view picture: drawnParts resolves each part to a matrix
 * in the model's space, and weaponIcon hands the result to the engine's picture drawer and names
 * the image.
 */
#include "WeaponIcon.h"

#include "WeaponModel.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace kits {

std::string weaponIconName(const std::string& weaponName) {
    return "weapon " + weaponName;
}

namespace {

std::vector<eng::PicturePart> drawnParts(const WeaponSpec& spec) {
    const std::vector<ModelPart> parts = weaponParts(spec);
    std::map<std::string, eng::Mat4> placed;
    std::vector<eng::PicturePart> drawn;
    for (const ModelPart& p : parts) {
        eng::Mat4 m = partMatrix(p.pose);
        if (auto it = placed.find(p.parent); !p.parent.empty() && it != placed.end())
            m = it->second * m;
        // Stored before the flash test so that later parts can find their parent by name; a child
        // listed ahead of its parent keeps its own pose as if it had none.
        placed.emplace(p.name, m);
        // The flash is off until a shot; the icon shows the weapon at rest.
        if (p.name.rfind("Flash", 0) == 0 || p.name == kFlashPart) continue;
        drawn.push_back({p.mesh, m, p.color});
    }
    return drawn;
}

} // namespace

eng::PictureImage weaponIcon(const WeaponSpec& spec, int width, int height) {
    const std::vector<eng::PicturePart> drawn = drawnParts(spec);
    if (drawn.empty()) return {weaponIconName(spec.name), 0, 0, {}};
    eng::PictureImage img = eng::drawSideView(drawn, width, height);
    img.name = weaponIconName(spec.name);
    return img;
}

} // namespace kits
