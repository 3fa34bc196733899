// Rigid body component: settings, velocities and forces. The Bullet body itself is built and
// stepped by PhysicsWorld.
#include "Rigidbody.h"

#include "BulletMath.h"
#include "PhysicsWorld.h"

#include "engine/Object.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace physics {

namespace {
// Smallest mass a body can have. The constructor and setMass() raise zero or negative requests to
// it, which keeps the divisions by mass_ below finite.
constexpr float kMinMass = 1e-4f;
}

Rigidbody::Rigidbody(float mass) : mass_(std::max(kMinMass, mass)) {}

Rigidbody::~Rigidbody() {
    if (PhysicsWorld* pw = physics_.get()) pw->forgetBody(*this);
}

void Rigidbody::join(PhysicsWorld& pw) {
    pw.registerBody(*this);
}

void Rigidbody::leave(PhysicsWorld& pw) {
    pw.unregisterBody(*this);
}

// The comparison comes after the clamp, so asking for 0 twice calls settingsChanged() at most
// once.
void Rigidbody::setMass(float mass) {
    mass = std::max(kMinMass, mass);
    if (mass == mass_) return;
    mass_ = mass;
    settingsChanged();
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    settingsChanged();
}

void Rigidbody::setUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    settingsChanged();
}

// The stored spin is cleared before settingsChanged() runs. While the flag is set,
// setAngularVelocity() turns requests into zero and addTorque() drops them.
void Rigidbody::setFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    if (freeze) angularVelocity_ = eng::Vec3(0);
    settingsChanged();
}

eng::Vec3 Rigidbody::velocity() const {
    return body_ ? bt::vec(body_->getLinearVelocity()) : velocity_;
}

// A kinematic body only has the value stored: its Bullet body is left alone, so velocity() does
// not report v while that body exists. The activate call matters because Bullet does not move a
// sleeping body.
void Rigidbody::setVelocity(eng::Vec3 v) {
    velocity_ = v;
    if (body_ && !kinematic_) {
        body_->setLinearVelocity(bt::vec(v));
        body_->activate(true);
    }
}

eng::Vec3 Rigidbody::angularVelocity() const {
    return body_ ? bt::vec(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(eng::Vec3 w) {
    if (freezeRotation_) w = eng::Vec3(0);
    angularVelocity_ = w;
    if (body_ && !kinematic_) {
        body_->setAngularVelocity(bt::vec(w));
        body_->activate(true);
    }
}

// Force and Acceleration add up in force_ until the step, while the other two change velocity at
// once. For a 2 kg body, an acceleration of 3 is stored as a force of 6, and an impulse of 6 adds
// 3 m/s.
void Rigidbody::addForce(eng::Vec3 force, ForceMode mode) {
    if (kinematic_) return;
    switch (mode) {
    case ForceMode::Force:
        force_ += force;
        break;
    case ForceMode::Acceleration:
        force_ += force * mass_;
        break;
    case ForceMode::Impulse:
        setVelocity(velocity() + force / mass_);
        break;
    case ForceMode::VelocityChange:
        setVelocity(velocity() + force);
        break;
    }
    if (body_) body_->activate(true);
}

void Rigidbody::addTorque(eng::Vec3 torque, ForceMode mode) {
    if (kinematic_ || freezeRotation_) return;
    // Without a Bullet body there is no inertia tensor to ask, so the mass stands in for it.
    auto inverseInertia = [&](eng::Vec3 t) {
        if (!body_) return t / mass_;
        return bt::vec(body_->getInvInertiaTensorWorld() * bt::vec(t));
    };
    switch (mode) {
    case ForceMode::Force:
        torque_ += torque;
        break;
    case ForceMode::Acceleration:
        torque_ += torque * mass_;
        break;
    case ForceMode::Impulse:
        setAngularVelocity(angularVelocity() + inverseInertia(torque));
        break;
    case ForceMode::VelocityChange:
        setAngularVelocity(angularVelocity() + torque);
        break;
    }
    if (body_) body_->activate(true);
}

void Rigidbody::addExplosionForce(float force, eng::Vec3 centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (kinematic_ || !attached() || radius <= 0) return;
    // Only the direction uses the lowered centre; the falloff is measured from the real one to the
    // object's origin. With force 100 and radius 10, an object 4 away gets 100 * (1 - 0.4) = 60.
    eng::Vec3 from = centre - eng::Vec3(0, upwardsModifier, 0);
    eng::Vec3 at = object().position();
    float dist = glm::length(at - centre);
    // Leaving here keeps the falloff factor above zero, so the push never turns into a pull.
    if (dist >= radius) return;
    eng::Vec3 dir = at - from;
    float len = glm::length(dir);
    // An object sitting on the lowered centre has no direction to normalise and is pushed straight
    // up.
    dir = len > 1e-6f ? dir / len : eng::Vec3(0, 1, 0);
    addForce(dir * (force * (1.f - dist / radius)), mode);
}

bool Rigidbody::isSleeping() const {
    return body_ && !kinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (body_) body_->activate(true);
}

} // namespace physics
