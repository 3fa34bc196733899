/*
 * Ranks a hit by its gravest outcome and turns a shooter's position into a screen angle, keeping
 * no state.
 */
#include "CombatFeedback.h"

#include <glm/glm.hpp>

#include <cmath>

namespace kits {

HitKind hitKindOf(bool head, bool killed) {
    if (killed) return HitKind::Kill;
    return head ? HitKind::Head : HitKind::Body;
}

float threatAngle(eng::Vec3 player, eng::Vec3 forward, eng::Vec3 right, eng::Vec3 shooter) {
    eng::Vec3 f{forward.x, 0, forward.z};
    eng::Vec3 r{right.x, 0, right.z};
    eng::Vec3 d{shooter.x - player.x, 0, shooter.z - player.z};
    if (glm::length(f) < 1e-6f || glm::length(d) < 1e-6f) return 0.f;
    // A shooter directly to the right gives atan2(1, 0), 90 degrees; one directly to the left
    // gives -90, which becomes 270.
    float a = glm::degrees(std::atan2(glm::dot(d, r), glm::dot(d, f)));
    if (a < 0) a += 360.f;
    return a >= 360.f ? 0.f : a; // a hair below zero rounds up to a full turn
}

} // namespace kits
