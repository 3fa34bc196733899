// What a ray cast or sphere cast reports about the first thing it met.
#pragma once

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <string>

namespace physics {

class Collider;

struct RaycastHit {
    eng::Handle<Collider> collider;
    eng::Handle<eng::Object> object; // the collider's object
    std::string part;                // the collider's body part label, empty if it has none
    eng::Vec3 point{0};              // where the ray (or the swept sphere) touched the surface
    eng::Vec3 normal{0};             // surface normal there, facing the caster
    float distance = 0;              // along the cast direction from its origin
};

} // namespace physics
