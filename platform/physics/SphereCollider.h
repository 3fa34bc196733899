// A sphere collider of the given radius, centred on center(). Under non-uniform scale the
// sphere takes the largest axis scale.
#pragma once

#include "Collider.h"

namespace physics {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, eng::Vec3 center = eng::Vec3(0))
        : Collider(center), radius_(radius) {}

    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> makeShape(eng::Vec3 scale) const override;

private:
    float radius_;
};

} // namespace physics
