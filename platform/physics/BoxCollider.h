// A box collider: full size along the object's x, y and z, centred on center().
#pragma once

#include "Collider.h"

namespace physics {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(eng::Vec3 size = eng::Vec3(1), eng::Vec3 center = eng::Vec3(0))
        : Collider(center), size_(size) {}

    eng::Vec3 size() const { return size_; }
    void setSize(eng::Vec3 size);

protected:
    std::unique_ptr<btCollisionShape> makeShape(eng::Vec3 scale) const override;

private:
    eng::Vec3 size_;
};

} // namespace physics
