// Capsule collider shape.
#include "CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace physics {

// Turns a radius, an end-to-end height and an axis into a Bullet capsule: the setters store raw
// values and call shapeChanged(), while makeShape() applies the scale and capsuleShape() the
// limits.
void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setAxis(Axis axis) {
    axis_ = axis;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::capsuleShape(float radius, float height,
                                                                Axis axis) {
    // Radius 0.5 and height 2 leave a straight part of 1; height 0.6 would give -0.4, so it
    // becomes 0 and the capsule a sphere.
    radius = std::max(1e-4f, std::abs(radius));
    // Bullet measures the straight part only.
    float straight = std::max(0.f, std::abs(height) - 2 * radius);
    switch (axis) {
    case Axis::X:
        return std::make_unique<btCapsuleShapeX>(radius, straight);
    case Axis::Z:
        return std::make_unique<btCapsuleShapeZ>(radius, straight);
    case Axis::Y:
        break;
    }
    return std::make_unique<btCapsuleShape>(radius, straight);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(eng::Vec3 scale) const {
    // Mirroring gives negative scales, which would make the max below pick the wrong side.
    scale = glm::abs(scale);
    float along = axis_ == Axis::X ? scale.x : axis_ == Axis::Y ? scale.y : scale.z;
    // The cross-section stays round, so the larger sideways scale wins: (2, 1, 3) on Y triples the
    // radius.
    float across = axis_ == Axis::X   ? std::max(scale.y, scale.z)
                   : axis_ == Axis::Y ? std::max(scale.x, scale.z)
                                      : std::max(scale.x, scale.y);
    return capsuleShape(radius_ * across, height_ * along, axis_);
}

} // namespace physics
