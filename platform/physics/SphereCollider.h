// A sphere collider of the given radius, centred on center(). Under non-uniform scale the
// sphere takes the largest axis scale.
#pragma once

#include "Collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, Vec3 center = Vec3(0))
        : Collider(center), radius_(radius) {}

    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

private:
    float radius_;
};

} // namespace eng
