// Triangle mesh collider: one bounding tree built at construction, scaled per object.
#include "MeshCollider.h"

#include "BulletMath.h"

#include "engine/Mesh.h"

#include <btBulletCollisionCommon.h>

namespace physics {

struct MeshCollider::Data {
    std::vector<float> positions; // x, y, z per vertex
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> tree; // null when there are no triangles
};

namespace {

std::shared_ptr<MeshCollider::Data> build(const std::vector<eng::Vec3>& vertices,
                                          const std::vector<std::uint32_t>& indices) {
    auto d = std::make_shared<MeshCollider::Data>();
    d->positions.reserve(vertices.size() * 3);
    for (eng::Vec3 v : vertices)
        d->positions.insert(d->positions.end(), {v.x, v.y, v.z});
    // Triangles that name a vertex that is not there are left out rather than read past
    // the end of the list.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size())
            continue;
        d->indices.insert(d->indices.end(),
                          {int(indices[i]), int(indices[i + 1]), int(indices[i + 2])});
    }
    if (d->indices.empty()) return d;
    d->array = std::make_unique<btTriangleIndexVertexArray>(
        int(d->indices.size() / 3), d->indices.data(), int(3 * sizeof(int)), int(vertices.size()),
        d->positions.data(), int(3 * sizeof(float)));
    d->tree = std::make_unique<btBvhTriangleMeshShape>(d->array.get(), true);
    return d;
}

// The scaled view of a shared tree keeps the tree alive for as long as the view exists.
class ScaledMesh : public btScaledBvhTriangleMeshShape {
public:
    ScaledMesh(std::shared_ptr<MeshCollider::Data> data, eng::Vec3 scale)
        : btScaledBvhTriangleMeshShape(data->tree.get(), bt::vec(scale)), data_(std::move(data)) {}

private:
    std::shared_ptr<MeshCollider::Data> data_;
};

std::vector<eng::Vec3> positionsOf(const eng::Mesh& mesh) {
    std::vector<eng::Vec3> out;
    out.reserve(mesh.vertices().size());
    for (auto& v : mesh.vertices())
        out.push_back(v.position);
    return out;
}

std::vector<std::uint32_t> indicesOf(const eng::Mesh& mesh) {
    return std::vector<std::uint32_t>(mesh.indices().begin(), mesh.indices().end());
}

} // namespace

MeshCollider::MeshCollider(std::vector<eng::Vec3> vertices, std::vector<std::uint32_t> indices)
    : Collider(eng::Vec3(0)), data_(build(vertices, indices)) {}

MeshCollider::MeshCollider(const eng::Mesh& mesh)
    : MeshCollider(positionsOf(mesh), indicesOf(mesh)) {}

MeshCollider::~MeshCollider() = default;

std::size_t MeshCollider::triangleCount() const {
    return data_->indices.size() / 3;
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(eng::Vec3 scale) const {
    if (!data_->tree) return std::make_unique<btEmptyShape>();
    return std::make_unique<ScaledMesh>(data_, scale);
}

} // namespace physics
