// Collider base: joining and leaving the physics world as the collider and its object change.
#include "Collider.h"

#include "PhysicsWorld.h"

#include "engine/Object.h"

#include <btBulletCollisionCommon.h>

namespace physics {

// Out of line: the Bullet members are complete only here.
Collider::Collider(eng::Vec3 center) : center_(center) {}

Collider::~Collider() {
    leavePhysics();
}

void Collider::leavePhysics() {
    if (PhysicsWorld* pw = physics_.get()) pw->forgetCollider(*this);
    physics_.reset();
}

void Collider::join(PhysicsWorld& pw) {
    pw.registerCollider(*this);
}

void Collider::leave(PhysicsWorld& pw) {
    pw.unregisterCollider(*this);
}

void Collider::shapeChanged() {
    settingsChanged();
}

void Collider::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refresh();
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    settingsChanged();
}

void Collider::setLayers(std::uint32_t layers) {
    if (layers_ == layers) return;
    layers_ = layers;
    settingsChanged();
}

void Collider::setMask(std::uint32_t mask) {
    if (mask_ == mask) return;
    mask_ = mask;
    settingsChanged();
}

void Collider::setCenter(eng::Vec3 center) {
    center_ = center;
    settingsChanged();
}

} // namespace physics
