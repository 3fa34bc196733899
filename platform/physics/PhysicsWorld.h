// The physics of one eng::World: the Bullet world, the fixed step, trigger contacts and scene
// queries (ray casts, sphere casts, overlaps).
//
// PhysicsWorld::of(world) makes it on first use, registers it as the world's PhysicsWorld
// service and hands it to the world, which destroys it after every object is gone; colliders
// and rigid bodies find it themselves when attached.
// Each fixed step of scaled time (never at time scale 0), after the behaviours' physics steps:
//   1. colliders and kinematic bodies take their objects' poses (objects that did not move
//      cost a matrix compare), dynamic bodies moved by code are placed where code put them;
//   2. forces and drag are applied and Bullet steps once;
//   3. dynamic bodies write their poses back to their objects;
//   4. trigger contacts are compared with the last step's: "entered" for new pairs, "stay" for
//      pairs that go on, "left" for pairs that ended, each to the behaviours of both objects.
// A pair is a trigger collider and another collider, counted once per step however many
// points they touch at. Triggers do not report other triggers, and two colliders of which
// neither is movable (see Collider::isMovable) never pair. A collider that leaves the world
// ends its pairs at once: the other side gets "left"; its own side, being disabled, switched
// off or destroyed, gets nothing. Notices go to behaviours that are awake, enabled and active
// on the collider's own object. A scene change or the world's end takes objects out one after
// another, so behaviours not yet torn down may hear "left" from those already gone.
//
// Queries see colliders where the last physics step (or syncTransforms) put them; a mover is
// current as soon as it has moved, and a collider whose shape or settings change is rebuilt
// at once.
#pragma once

#include "Collider.h"
#include "RaycastHit.h"

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/World.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class btDiscreteDynamicsWorld;

namespace physics {

class Collider;
class Rigidbody;

class PhysicsWorld final : public eng::FixedStepHook, public eng::Tracked {
public:
    // Longest distance a query looks; longer requests are cut to this.
    static constexpr float kMaxQueryDistance = 10000.f;

    static PhysicsWorld& of(eng::World& world);
    // The world's physics if it has been made, else nullptr.
    static PhysicsWorld* find(eng::World& world);

    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    eng::World& world() const { return *world_; }

    void fixedStep(float dt) override;
    // Brings every collider and body to its object's current pose without stepping, for
    // queries right after code moved things.
    void syncTransforms();

    eng::Vec3 gravity() const;
    void setGravity(eng::Vec3 g);

    // First non-trigger collider (triggers too if hitTriggers) on the ray within maxDistance
    // whose layers meet mask. A ray that starts inside a convex collider does not report it.
    std::optional<RaycastHit> raycast(eng::Vec3 origin, eng::Vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t mask = kAllLayers,
                                      bool hitTriggers = false) const;
    // Every collider on the ray, nearest first, each once.
    std::vector<RaycastHit> raycastAll(eng::Vec3 origin, eng::Vec3 direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       std::uint32_t mask = kAllLayers,
                                       bool hitTriggers = false) const;
    // First collider met by a sphere of `radius` swept from origin along direction.
    std::optional<RaycastHit> sphereCast(eng::Vec3 origin, float radius, eng::Vec3 direction,
                                         float maxDistance = std::numeric_limits<float>::infinity(),
                                         std::uint32_t mask = kAllLayers,
                                         bool hitTriggers = false) const;
    // Colliders overlapping a sphere, in the order they joined the world.
    std::vector<Collider*> overlapSphere(eng::Vec3 centre, float radius,
                                         std::uint32_t mask = kAllLayers,
                                         bool hitTriggers = false) const;

    // --- diagnostics and tools ---
    std::size_t bulletObjectCount() const;
    std::size_t triggerPairCount() const { return pairs_.size(); }
    std::uint64_t stepCount() const { return steps_; }
    // The Bullet world itself, for benchmarks and tools that compare against it.
    btDiscreteDynamicsWorld& bullet() const;

private:
    friend class PhysicsMember;
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterMover;
    struct Impl;
    struct Pair {
        std::uint64_t triggerId, otherId;
        eng::Handle<Collider> trigger, other;
        bool operator<(const Pair& b) const {
            return triggerId != b.triggerId ? triggerId < b.triggerId : otherId < b.otherId;
        }
    };
    enum class Notice { Enter, Stay, Exit };

    explicit PhysicsWorld(eng::World& world);

    void registerCollider(Collider& c);
    void unregisterCollider(Collider& c);
    void registerBody(Rigidbody& b);
    void unregisterBody(Rigidbody& b);
    // Works out which colliders of the object are in the world, alone or as parts of its body,
    // after anything about them changed.
    void updateObject(eng::Object& o);
    void setColliderMode(Collider& c, Collider::Mode mode, Rigidbody* body);
    void buildStandalone(Collider& c);
    void dropStandalone(Collider& c);
    void setBodyMembers(Rigidbody& b, std::vector<Collider*> members, bool on);
    void buildBody(Rigidbody& b);
    void dropBody(Rigidbody& b);
    void forgetCollider(Collider& c);
    void forgetBody(Rigidbody& b);

    void syncStandalone(Collider& c);
    void syncBody(Rigidbody& b);
    // Places a standalone collider's Bullet object for a world matrix of its object.
    void placeStandalone(Collider& c, const eng::Mat4& m);
    void updateTriggers();
    void endPairsOf(Collider& c);
    void deliver(Notice kind, const eng::Handle<Collider>& receiver,
                 const eng::Handle<Collider>& other);
    bool pairLive(std::uint64_t triggerId, std::uint64_t otherId) const;

    eng::World* world_;
    std::unique_ptr<Impl> impl_;
    std::vector<Collider*> colliders_;  // attached, in attach order
    std::vector<Collider*> standalone_; // in the world as their own Bullet objects
    std::vector<Collider*> triggers_;   // the standalone ones that are triggers
    std::vector<Rigidbody*> bodies_;    // attached
    std::vector<Pair> pairs_;           // sorted
    std::uint64_t nextId_ = 0;
    std::uint64_t steps_ = 0;
    int dynamicBodies_ = 0; // in the world; scenery that moves wakes them only if there are any
    bool tearingDown_ = false;
};

} // namespace physics
