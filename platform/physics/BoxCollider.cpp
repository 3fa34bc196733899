// Box collider shape.
#include "BoxCollider.h"

#include "BulletMath.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace physics {

void BoxCollider::setSize(eng::Vec3 size) {
    size_ = size;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(eng::Vec3 scale) const {
    eng::Vec3 half = glm::abs(size_ * scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(bt::vec(half));
    // Bullet keeps the margin inside the half extents; a thin box must not get a margin
    // thicker than itself.
    float smallest = std::min(half.x, std::min(half.y, half.z));
    shape->setMargin(std::min(shape->getMargin(), smallest * 0.5f));
    return shape;
}

} // namespace physics
