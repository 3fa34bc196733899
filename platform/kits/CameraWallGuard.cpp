#include "CameraWallGuard.h"

#include "engine/World.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"

#include <algorithm>

namespace kits {

CameraWallGuard::CameraWallGuard() {
    setUpdateOrder(kOrder);
}

void CameraWallGuard::update() {
    pulled_ = false;
    eng::Object* from = subject.get();
    auto* physics = physics::PhysicsWorld::find(world());
    if (!from || !physics) return;
    eng::Vec3 start = from->position();
    eng::Vec3 cam = object().position();
    eng::Vec3 to = cam - start;
    float length = glm::length(to);
    if (length < 1e-4f) return;
    eng::Vec3 dir = to / length;
    // From the subject outward: a ray that starts inside a collider does not report it, and
    // the camera, not the subject, is what may have been moved into a wall.
    for (const physics::RaycastHit& hit : physics->raycastAll(start, dir, length + margin, mask)) {
        physics::Collider* c = hit.collider.get();
        if (!c || c->attachedRigidbody()) continue;
        float keep = std::max(0.f, hit.distance - margin);
        if (keep >= length) return;
        object().setPosition(start + dir * keep);
        pulled_ = true;
        return;
    }
}

} // namespace kits
