// Sphere collider shape.
#include "SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace physics {

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(eng::Vec3 scale) const {
    // Absolute values let mirrored scales work: radius 0.5 under scale (1, -3, 2) gives 1.5. The
    // floor below keeps a zero radius or scale from making an empty sphere.
    float s = std::max(std::abs(scale.x), std::max(std::abs(scale.y), std::abs(scale.z)));
    return std::make_unique<btSphereShape>(std::max(1e-4f, std::abs(radius_) * s));
}

} // namespace physics
