// A rigid body made of the colliders on its own object (trigger volumes and mesh colliders
// excepted). A dynamic body falls, is pushed by forces and writes its pose back to its object
// after every physics step; a kinematic body is moved by code and pushes dynamic bodies out of
// its way. The body turns about its object's origin.
#pragma once

#include "PhysicsMember.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace physics {

class PhysicsWorld;
class Collider;

class Rigidbody : public PhysicsMember {
public:
    enum class ForceMode {
        Force,          // newtons, spread over the next physics step
        Acceleration,   // metres per second squared over the next step, whatever the mass
        Impulse,        // newton seconds, at once
        VelocityChange, // metres per second, at once, whatever the mass
    };

    explicit Rigidbody(float mass = 1.f);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    // Each physics step velocity is divided by (1 + drag × dt), angular velocity likewise.
    float drag = 0.f;
    float angularDrag = 0.05f;

    // eng::World-space velocity in metres per second; for a kinematic body, the speed at which
    // code moved it over the last step.
    eng::Vec3 velocity() const;
    void setVelocity(eng::Vec3 v);
    // Radians per second about world axes.
    eng::Vec3 angularVelocity() const;
    void setAngularVelocity(eng::Vec3 w);

    void addForce(eng::Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(eng::Vec3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `centre`, falling off linearly to nothing at `radius`; the push points
    // from a centre lowered by `upwardsModifier` so that blasts lift what they hit.
    void addExplosionForce(float force, eng::Vec3 centre, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();

    bool inSimulation() const { return body_ != nullptr; }
    // The colliders that make up the body, in their order on the object.
    const std::vector<Collider*>& colliders() const { return members_; }

protected:
    void join(PhysicsWorld& pw) override;
    void leave(PhysicsWorld& pw) override;

private:
    friend class PhysicsWorld;

    bool wantsSimulation() const { return attached() && !detaching_ && activeNotified_; }
    float mass_ = 1.f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;

    // Values kept while the body is out of the simulation, and forces waiting for the step.
    eng::Vec3 velocity_{0};
    eng::Vec3 angularVelocity_{0};
    eng::Vec3 force_{0};
    eng::Vec3 torque_{0};

    std::vector<Collider*> members_;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    eng::Mat4 syncedMatrix_{0}; // object pose last read (kinematic) or written (dynamic)
    eng::Vec3 shapeScale_{1};
};

} // namespace physics
