// Shot scatter shared by the player's weapons and the enemies' rifles.
#pragma once

#include "engine/Math.h"
#include "engine/World.h"

#include <cmath>

namespace kits {

// A direction within `degrees` of `dir` (unit length), spread evenly over the cone's disc.
inline eng::Vec3 strayDirection(eng::World& w, eng::Vec3 dir, float degrees) {
    if (degrees <= 0) return dir;
    eng::Vec3 side = glm::normalize(
        glm::cross(dir, std::abs(dir.y) > 0.95f ? eng::Vec3(1, 0, 0) : eng::Vec3(0, 1, 0)));
    eng::Vec3 up = glm::cross(side, dir);
    float r = std::tan(glm::radians(degrees)) * std::sqrt(w.randomRange(0.f, 1.f));
    float a = w.randomRange(0.f, 6.2831853f);
    return glm::normalize(dir + side * (r * std::cos(a)) + up * (r * std::sin(a)));
}

} // namespace kits
