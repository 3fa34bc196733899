// Model parts made in code: see MeshPart.h.
#include "MeshPart.h"

#include "Object.h"
#include "World.h"

namespace eng {

// Creates the object under `parent`, gives it its local pose, then adds a renderer built from the
// moved mesh and material and returns a reference to it.
MeshRenderer& meshPart(World& w, Object* parent, std::string name, std::shared_ptr<const Mesh> mesh,
                       const PartPose& pose, MeshRenderer::Material material) {
    Object& o = w.create(std::move(name), parent);
    o.setLocalPosition(pose.position);
    o.setLocalScale(pose.scale);
    o.setLocalEulerAngles(pose.euler);
    return o.add<MeshRenderer>(std::move(mesh), std::move(material));
}

} // namespace eng
