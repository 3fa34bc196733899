// One colored piece of a model made in code: a child object with a mesh renderer, placed,
// scaled and turned in its parent's space. Weapons, the bullet and the theme scenery are
// built of such parts.
#pragma once

#include "Math.h"
#include "MeshRenderer.h"

#include <memory>
#include <string>

namespace eng {

class Object;
class World;

struct PartPose {
    Vec3 position{0};
    Vec3 scale{1};
    Vec3 euler{0}; // degrees
};

// A new object `name` under `parent` (a root of the scene being built when null) carrying
// `mesh` drawn with `material`.
MeshRenderer& meshPart(World& w, Object* parent, std::string name, std::shared_ptr<const Mesh> mesh,
                       const PartPose& pose, MeshRenderer::Material material);

} // namespace eng
