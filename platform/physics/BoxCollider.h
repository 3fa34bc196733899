// A box collider: full size along the object's x, y and z, centred on center().
#pragma once

#include "Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vec3 size = Vec3(1), Vec3 center = Vec3(0))
        : Collider(center), size_(size) {}

    Vec3 size() const { return size_; }
    void setSize(Vec3 size);

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

private:
    Vec3 size_;
};

} // namespace eng
