// A capsule collider: a cylinder with half-sphere ends standing along one of the object's axes
// (y unless told otherwise). Height is end to end, caps included, and never less than the
// diameter.
#pragma once

#include "Collider.h"

namespace physics {

class CapsuleCollider : public Collider {
public:
    enum class Axis { X, Y, Z };

    explicit CapsuleCollider(float radius = 0.5f, float height = 2.f,
                             eng::Vec3 center = eng::Vec3(0), Axis axis = Axis::Y)
        : Collider(center), radius_(radius), height_(height), axis_(axis) {}

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    Axis axis() const { return axis_; }
    void setAxis(Axis axis);

    // The Bullet shape for a capsule; shared with the character mover.
    static std::unique_ptr<btCollisionShape> capsuleShape(float radius, float height, Axis axis);

protected:
    std::unique_ptr<btCollisionShape> makeShape(eng::Vec3 scale) const override;

private:
    float radius_;
    float height_;
    Axis axis_;
};

} // namespace physics
