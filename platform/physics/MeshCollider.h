// A triangle mesh collider for static scenery (and kinematic bodies moved by code): ramps,
// stairs, walls of any shape. Triangles are two-sided for ray casts and sweeps. A mesh never
// joins a rigid body; on an object with one it follows the object like a trigger does.
#pragma once

#include "Collider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {
class Mesh;
} // namespace eng

namespace physics {

class MeshCollider : public Collider {
public:
    // Triangles as index triples into vertices, in the object's own space.
    MeshCollider(std::vector<eng::Vec3> vertices, std::vector<std::uint32_t> indices);
    explicit MeshCollider(const eng::Mesh& mesh);
    ~MeshCollider() override;

    std::size_t triangleCount() const;

    struct Data; // the triangles and their bounding tree, shared by the shapes made from them

protected:
    std::unique_ptr<btCollisionShape> makeShape(eng::Vec3 scale) const override;
    bool joinsBody() const override { return false; }

private:
    std::shared_ptr<Data> data_;
};

} // namespace physics
