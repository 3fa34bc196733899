// Base of every collider component: the shape an object presents to ray casts, trigger volumes,
// rigid bodies and character movers. A collider on an object without a Rigidbody is static: it
// follows its object's transform when code moves it. A collider on an object with a Rigidbody is
// part of that body (trigger volumes stay separate and follow the object).
//
// A collider takes part only while it is enabled and its object is active in the hierarchy;
// leaving (disabled, switched off, destroyed) ends its trigger contacts with a "left" notice to
// the other side.
#pragma once

#include "PhysicsMember.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>

class btCollisionShape;
class btCollisionObject;

namespace physics {

class PhysicsWorld;
class Rigidbody;

// Collision layers are bits: a collider is in the layers of layers() and meets the colliders
// whose layers meet its mask(), both ways round.
inline constexpr std::uint32_t kDefaultLayer = 1u;
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

class Collider : public PhysicsMember {
public:
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    std::uint32_t layers() const { return layers_; }
    void setLayers(std::uint32_t layers);
    std::uint32_t mask() const { return mask_; }
    void setMask(std::uint32_t mask);

    // Offset of the shape from the object's origin, in the object's own axes.
    eng::Vec3 center() const { return center_; }
    void setCenter(eng::Vec3 center);

    // Body part that a ray cast reports when it hits this collider ("Head", "Body", "Limb").
    std::string part;

    // True while the collider is in the physics world (enabled, active, attached).
    bool inSimulation() const { return mode_ != Mode::Off; }
    // The rigid body this collider is a part of, if any.
    Rigidbody* attachedRigidbody() const { return body_; }
    // True for colliders that count as moving for trigger contacts: those of rigid bodies
    // (on the object or above it) and character movers. Two colliders that are neither never
    // report trigger contacts, so static scenery does not fill trigger volumes.
    bool isMovable() const { return movable_; }

protected:
    explicit Collider(eng::Vec3 center);

    // A fresh Bullet shape for the object's world scale, centred on the shape's own origin.
    virtual std::unique_ptr<btCollisionShape> makeShape(eng::Vec3 scale) const = 0;
    // False for colliders that never join a rigid body (meshes, movers).
    virtual bool joinsBody() const { return true; }
    // False for shapes that stay upright whatever their object's rotation (movers).
    virtual bool followsRotation() const { return true; }
    // Subclasses call this after changing a shape parameter.
    void shapeChanged();
    // Takes the collider out of the physics world now, without waiting for onDetach; for
    // subclasses whose shape refers to their own members.
    void leavePhysics();

    void join(PhysicsWorld& pw) override;
    void leave(PhysicsWorld& pw) override;

    PhysicsWorld* physics() const { return physics_.get(); }
    btCollisionObject* bulletObject() const { return object_.get(); }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterMover;

    enum class Mode { Off, Standalone, InBody };

    bool wantsSimulation() const {
        return attached() && !detaching_ && enabled_ && activeNotified_;
    }
    std::uint64_t id_ = 0;
    bool enabled_ = true;
    bool trigger_ = false;
    bool movable_ = false;
    std::uint32_t layers_ = kDefaultLayer;
    std::uint32_t mask_ = kAllLayers;
    eng::Vec3 center_{0};

    Mode mode_ = Mode::Off;
    Rigidbody* body_ = nullptr; // while mode_ is InBody
    // While standalone: the shape, its collision object, and the pose they were made for.
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    eng::Mat4 syncedMatrix_{0};
    eng::Vec3 shapeScale_{1};
};

} // namespace physics
