// The physics world: Bullet set-up, who is in the world and the fixed step. Trigger contacts
// are in PhysicsTriggers.cpp, scene queries in PhysicsQueries.cpp.
#include "PhysicsWorld.h"

#include "PhysicsWorldImpl.h"

#include "BulletMath.h"
#include "BulletObjects.h"
#include "CharacterMover.h"
#include "Collider.h"
#include "Rigidbody.h"

#include "engine/Behaviour.h"
#include "engine/Object.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace physics {

namespace {

// Bullet takes filter bits as a signed int. The bit pattern is kept, so all 32 bits set becomes -1
// and still matches everything.
int group(std::uint32_t bits) {
    return static_cast<int>(bits);
}

// Scenery sleeps: Bullet then neither re-bounds it every step nor pairs it with other
// sleepers. Triggers and movers stay awake, because Bullet's box and sphere contact tests
// report nothing between two sleeping objects and both run contact tests of their own (they
// never form broadphase pairs, so being awake costs them one bounds update a step).
int restingState(const Collider& c) {
    return c.isTrigger() || dynamic_cast<const CharacterMover*>(&c) ? DISABLE_DEACTIVATION
                                                                    : ISLAND_SLEEPING;
}

// Wakes the dynamic bodies whose bounds meet a box, after scenery under them moved.
struct WakeBodies : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Kinematic bodies are left alone because syncBody decides when they sleep.
        if ((o->getUserIndex() & bt::kBody) && !o->isStaticOrKinematicObject()) o->activate(true);
        return true;
    }
};

} // namespace

// ---------------------------------------------------------------- life

PhysicsWorld& PhysicsWorld::of(eng::World& world) {
    // Makes the physics world on first use. The reference is taken before ownership moves to the
    // engine's world, and registering it as a service is what lets find return it next time.
    if (PhysicsWorld* pw = find(world)) return *pw;
    std::unique_ptr<PhysicsWorld> pw(new PhysicsWorld(world));
    PhysicsWorld& ref = *pw;
    world.adoptFixedStepHook(std::move(pw));
    world.services().provide<PhysicsWorld>(ref, ref);
    return ref;
}

PhysicsWorld* PhysicsWorld::find(eng::World& world) {
    return world.services().find<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld(eng::World& world) : world_(&world), impl_(std::make_unique<Impl>()) {
    auto& d = impl_->dynamics;
    d.setGravity(btVector3(0, -9.81f, 0));
    d.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    // Scenery sleeps and is re-bounded only when it moves (see placeStandalone).
    d.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Makes updateObject return at once and keeps forgetCollider from rebuilding bodies that are
    // about to go.
    tearingDown_ = true;
    // Walks a copy, because forgetCollider erases from colliders_. Clearing each handle afterwards
    // keeps a component that outlives this world from calling back into it when it detaches.
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        forgetCollider(*c);
        c->physics_.reset();
    }
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) {
        forgetBody(*b);
        b->physics_.reset();
    }
    if (world_->fixedStepHook() == this) world_->setFixedStepHook(nullptr);
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() const {
    return impl_->dynamics;
}

std::size_t PhysicsWorld::bulletObjectCount() const {
    return std::size_t(impl_->dynamics.getNumCollisionObjects());
}

eng::Vec3 PhysicsWorld::gravity() const {
    return bt::vec(impl_->dynamics.getGravity());
}

void PhysicsWorld::setGravity(eng::Vec3 g) {
    impl_->dynamics.setGravity(bt::vec(g));
    // Bodies take the world's gravity when added; give it to those already here.
    for (Rigidbody* b : bodies_)
        if (b->body_ && !b->kinematic_ && b->useGravity_) {
            // Bullet's own setGravity passes over sleeping bodies, so the value is set on each one
            // here. Waking them lets a resting body start to fall the new way.
            b->body_->setGravity(bt::vec(g));
            b->body_->activate(true);
        }
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::registerCollider(Collider& c) {
    // A collider that joins again gets a fresh id, so nothing remembered under the old one can
    // match it.
    c.id_ = ++nextId_;
    colliders_.push_back(&c);
}

void PhysicsWorld::unregisterCollider(Collider& c) {
    forgetCollider(c);
}

void PhysicsWorld::registerBody(Rigidbody& b) {
    bodies_.push_back(&b);
}

void PhysicsWorld::unregisterBody(Rigidbody& b) {
    forgetBody(b);
}

// Decides anew how each collider and body of the object takes part, then brings Bullet into line.
// Colliders come first and bodies second; "left" notices go out at the very end.
void PhysicsWorld::updateObject(eng::Object& o) {
    if (tearingDown_) return;
    // Copy: delivering "left" below runs game code, which may add components.
    auto comps = o.components();
    // An object on its way out leaves as a whole, rather than part by part as its components
    // are torn down one after another.
    const bool leaving = o.markedForDestroy();
    // The first body in component order that wants to simulate is the one used. Any other body on
    // the object is switched off below.
    Rigidbody* body = nullptr;
    for (auto& comp : comps)
        if (auto* b = dynamic_cast<Rigidbody*>(comp);
            b && b->physics_.get() == this && b->wantsSimulation() && !leaving) {
            body = b;
            break;
        }
    std::vector<Collider*> parts;
    for (auto& comp : comps) {
        auto* c = dynamic_cast<Collider*>(comp);
        if (!c || c->physics_.get() != this) continue;
        // A collider is Off unless it wants to simulate. Triggers and colliders that do not join
        // bodies, such as meshes, stay Standalone even beside an active body.
        Collider::Mode m = Collider::Mode::Off;
        if (c->wantsSimulation() && !leaving)
            m = body && !c->trigger_ && c->joinsBody() ? Collider::Mode::InBody
                                                       : Collider::Mode::Standalone;
        if (m == Collider::Mode::InBody) parts.push_back(c);
        setColliderMode(*c, m, body);
    }
    // Has to follow the colliders: setColliderMode may have marked a body for rebuilding, and
    // setBodyMembers acts on that mark. Several changed parts thus cost one rebuild.
    for (auto& comp : comps)
        if (auto* b = dynamic_cast<Rigidbody*>(comp); b && b->physics_.get() == this)
            setBodyMembers(*b, b == body ? parts : std::vector<Collider*>{}, b == body);

    // The pairs ended above are reported now that the object is consistent again.
    auto exits = std::move(impl_->pendingExits);
    // The list is taken over before delivery, since game code may reach updateObject again and
    // queue notices of its own. Clearing gives the moved-from list a known empty state.
    impl_->pendingExits.clear();
    for (auto& [receiver, leaver] : exits)
        deliver(Notice::Exit, receiver, leaver);
}

void PhysicsWorld::setColliderMode(Collider& c, Collider::Mode m, Rigidbody* body) {
    using Mode = Collider::Mode;
    Rigidbody* wantBody = m == Mode::InBody ? body : nullptr;
    // Nothing about the collider's place changes here, so work is needed only if a setting did. A
    // standalone object is remade on the spot; for a part, the body is marked and setBodyMembers
    // remakes it.
    if (c.mode_ == m && c.body_ == wantBody) {
        if (c.needsRebuild_) {
            c.needsRebuild_ = false;
            if (m == Mode::Standalone) {
                dropStandalone(c);
                buildStandalone(c);
            } else if (m == Mode::InBody) {
                body->needsRebuild_ = true;
            }
        }
        return;
    }
    Mode old = c.mode_;
    if (old == Mode::Standalone) dropStandalone(c);
    // c.body_ still names the old body at this point. It must be marked before the next line
    // overwrites it.
    if (old == Mode::InBody && c.body_) c.body_->needsRebuild_ = true;
    c.body_ = wantBody;
    c.mode_ = m;
    c.needsRebuild_ = false;
    if (m == Mode::Standalone) buildStandalone(c);
    if (m == Mode::InBody) c.movable_ = true;
    // Pairs end only when the collider goes Off. Moving between Standalone and InBody keeps them,
    // and the next step's comparison decides whether the touch still holds.
    if (m == Mode::Off) endPairsOf(c);
}

void PhysicsWorld::buildStandalone(Collider& c) {
    eng::Object& o = c.object();
    const eng::Mat4& m = o.worldMatrix();
    bt::Pose p = bt::pose(m);
    c.shapeScale_ = p.scale;
    c.shape_ = c.makeShape(p.scale);
    c.object_ = std::make_unique<btCollisionObject>();
    c.object_->setCollisionShape(c.shape_.get());
    // A character mover, or a collider for which a Rigidbody is found by getInParent, is expected
    // to move. It becomes kinematic rather than static, and its kMovable flag lets it pair with
    // fixed triggers.
    c.movable_ =
        dynamic_cast<CharacterMover*>(&c) != nullptr || o.getInParent<Rigidbody>() != nullptr;
    int flags = c.object_->getCollisionFlags();
    flags |=
        c.movable_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object_->setCollisionFlags(flags);
    c.object_->setUserPointer(&c);
    c.object_->setUserIndex(bt::kCollider | (c.trigger_ ? bt::kTrigger : 0) |
                            (c.movable_ ? bt::kMovable : 0));
    c.syncedMatrix_ = m;
    impl_->dynamics.addCollisionObject(c.object_.get(), group(c.layers_), group(c.mask_));
    c.object_->setActivationState(restingState(c));
    // The new object still has an identity transform. Placing it comes after adding it, since
    // updateSingleAabb needs the broadphase entry that adding creates.
    placeStandalone(c, m);
    standalone_.push_back(&c);
    if (c.trigger_) triggers_.push_back(&c);
}

// Takes the object out of Bullet before freeing it, and frees the shape last because the object
// points to it. Works as well for a collider with no object.
void PhysicsWorld::dropStandalone(Collider& c) {
    if (c.object_) {
        impl_->dynamics.removeCollisionObject(c.object_.get());
        c.object_.reset();
    }
    c.shape_.reset();
    std::erase(standalone_, &c);
    std::erase(triggers_, &c);
}

void PhysicsWorld::setBodyMembers(Rigidbody& b, std::vector<Collider*> members, bool on) {
    if (!on) {
        dropBody(b);
        b.members_.clear();
        return;
    }
    // An unchanged part list with no mark set keeps the present Bullet body, along with its
    // contacts and sleep state.
    if (b.body_ && members == b.members_ && !b.needsRebuild_) return;
    b.members_ = std::move(members);
    buildBody(b);
}

void PhysicsWorld::buildBody(Rigidbody& b) {
    // Dropping the old body first saves its velocities into b, and they are put back further down.
    // A rebuild in mid-flight therefore keeps the motion.
    dropBody(b);
    b.needsRebuild_ = false;
    const eng::Mat4& m = b.object().worldMatrix();
    bt::Pose p = bt::pose(m);
    b.shapeScale_ = p.scale;
    b.compound_ = std::make_unique<btCompoundShape>();
    std::uint32_t layers = 0, mask = 0;
    for (Collider* c : b.members_) {
        auto shape = c->makeShape(p.scale);
        // The compound itself is not scaled, so the scale goes into each child's shape and offset:
        // a centre of (0, 1, 0) at scale 2 sits at (0, 2, 0).
        btTransform local(btQuaternion::getIdentity(), bt::vec(c->center_ * p.scale));
        b.compound_->addChildShape(local, shape.get());
        b.childShapes_.push_back(std::move(shape));
        layers |= c->layers_;
        mask |= c->mask_;
    }
    // A body without parts would otherwise be added with no layer bits at all.
    if (b.members_.empty()) layers = mask = kAllLayers;
    float mass = b.kinematic_ ? 0.f : b.mass_;
    btVector3 inertia(0, 0, 0);
    // Without parts the inertia stays zero, which Bullet reads as a body that torque cannot turn.
    if (!b.kinematic_ && !b.members_.empty()) b.compound_->calculateLocalInertia(mass, inertia);
    // No motion state is given: fixedStep reads the body's transform directly after stepping.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound_.get(), inertia);
    info.m_startWorldTransform = bt::transform(p.position, p.rotation);
    b.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *b.body_;
    rb.setUserPointer(&b);
    rb.setUserIndex(bt::kBody | bt::kMovable);
    if (b.kinematic_) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setActivationState(DISABLE_DEACTIVATION);
    }
    // Set before adding, because addRigidBody hands the world's gravity to a body that lacks this
    // flag.
    if (!b.useGravity_) rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    impl_->dynamics.addRigidBody(&rb, group(layers), group(mask));
    if (!b.kinematic_) ++dynamicBodies_;
    if (!b.useGravity_) rb.setGravity(btVector3(0, 0, 0));
    if (b.freezeRotation_) rb.setAngularFactor(0);
    if (!b.kinematic_) {
        rb.setLinearVelocity(bt::vec(b.velocity_));
        rb.setAngularVelocity(bt::vec(b.freezeRotation_ ? eng::Vec3(0) : b.angularVelocity_));
    }
    b.syncedMatrix_ = m;
}

// Saves a dynamic body's velocities, then frees things in the order they point to each other:
// body, compound, child shapes.
void PhysicsWorld::dropBody(Rigidbody& b) {
    if (b.body_) {
        // Asks the built Bullet body rather than b.kinematic_, which a settings change may already
        // have flipped by the time the old body is dropped.
        if (!b.body_->isStaticOrKinematicObject()) {
            --dynamicBodies_;
            b.velocity_ = bt::vec(b.body_->getLinearVelocity());
            b.angularVelocity_ = bt::vec(b.body_->getAngularVelocity());
        }
        impl_->dynamics.removeRigidBody(b.body_.get());
        b.body_.reset();
    }
    b.compound_.reset();
    b.childShapes_.clear();
}

// Removes the collider from Bullet, its body and the lists. Unlike endPairsOf it drops the
// remaining pairs without queuing any notice.
void PhysicsWorld::forgetCollider(Collider& c) {
    if (c.mode_ == Collider::Mode::Standalone) dropStandalone(c);
    if (Rigidbody* b = c.body_) {
        // Erased before the rebuild, so that buildBody no longer asks this collider for a shape.
        std::erase(b->members_, &c);
        // The body's part list must not keep this collider: rebuild it, or take it out.
        if (!tearingDown_ && b->attached() && b->body_)
            buildBody(*b);
        else
            dropBody(*b);
    }
    c.body_ = nullptr;
    c.mode_ = Collider::Mode::Off;
    std::erase_if(pairs_,
                  [&](const Pair& p) { return p.triggerId == c.id_ || p.otherId == c.id_; });
    std::erase(colliders_, &c);
}

// Leaves the former parts Off and without a body, so none keeps a pointer to it. They take part
// again once updateObject picks a mode for them.
void PhysicsWorld::forgetBody(Rigidbody& b) {
    dropBody(b);
    for (Collider* c : b.members_)
        if (c->body_ == &b) {
            c->body_ = nullptr;
            c->mode_ = Collider::Mode::Off;
        }
    b.members_.clear();
    std::erase(bodies_, &b);
}

// ---------------------------------------------------------------- step

void PhysicsWorld::placeStandalone(Collider& c, const eng::Mat4& m) {
    if (!c.object_) return;
    bt::Pose p = bt::pose(m);
    auto& d = impl_->dynamics;
    if (c.followsRotation() && !bt::sameScale(p.scale, c.shapeScale_)) {
        // A new scale needs a new shape; Bullet must not keep contacts made with the old one.
        d.removeCollisionObject(c.object_.get());
        c.shapeScale_ = p.scale;
        c.shape_ = c.makeShape(p.scale);
        c.object_->setCollisionShape(c.shape_.get());
        d.addCollisionObject(c.object_.get(), group(c.layers_), group(c.mask_));
        c.object_->setActivationState(restingState(c));
    }
    // A collider that follows rotation has its centre carried through the whole matrix, others
    // just add it to the position. For an object at (5, 0, 0) with scale 2 and centre (0, 1, 0)
    // that gives (5, 2, 0) against (5, 1, 0).
    btTransform t = c.followsRotation()
                        ? bt::transform(eng::Vec3(m * eng::Vec4(c.center_, 1)), p.rotation)
                        : bt::transform(p.position + c.center_, eng::Quat(1, 0, 0, 0));
    c.object_->setWorldTransform(t);
    // Bullet was told not to refresh all bounds by itself, so a moved sleeping object would stay
    // in the broadphase at its old place without this.
    d.updateSingleAabb(c.object_.get());
    // The search for sleepers is skipped when there are no dynamic bodies to wake.
    if (dynamicBodies_ > 0) {
        btVector3 lo, hi;
        c.object_->getCollisionShape()->getAabb(t, lo, hi);
        WakeBodies wake;
        impl_->broadphase.aabbTest(lo, hi, wake);
    }
}

void PhysicsWorld::syncStandalone(Collider& c) {
    eng::Object* o = c.ownerOrNull();
    if (!o) return;
    const eng::Mat4& m = o->worldMatrix();
    if (m == c.syncedMatrix_) return;
    c.syncedMatrix_ = m;
    placeStandalone(c, m);
}

void PhysicsWorld::syncBody(Rigidbody& b) {
    eng::Object* o = b.ownerOrNull();
    if (!o || !b.body_) return;
    const eng::Mat4& m = o->worldMatrix();
    btRigidBody& body = *b.body_;
    // fixedStep stores the matrix it wrote for a dynamic body, so a difference here means that
    // something other than the simulation moved the object.
    if (m == b.syncedMatrix_) {
        // A kinematic body that stood still for a whole step (its speed has gone to zero)
        // sleeps, so that idle soldiers cost Bullet nothing; moving wakes it again.
        if (b.kinematic_ && body.getActivationState() != ISLAND_SLEEPING &&
            body.getLinearVelocity().isZero() && body.getAngularVelocity().isZero())
            body.forceActivationState(ISLAND_SLEEPING);
        return;
    }
    bt::Pose p = bt::pose(m);
    // A new scale needs new child shapes and offsets. buildBody also sets the transform and the
    // synced matrix, so nothing is left to do.
    if (!bt::sameScale(p.scale, b.shapeScale_)) {
        buildBody(b);
        return;
    }
    btTransform t = bt::transform(p.position, p.rotation);
    btRigidBody& rb = body;
    // A sleeping kinematic body must be awake for Bullet to work out its velocity from the move.
    // Its interpolation transform is left at the old place for the same reason: the gap between
    // the two gives the speed.
    if (b.kinematic_ && rb.getActivationState() == ISLAND_SLEEPING)
        rb.forceActivationState(DISABLE_DEACTIVATION);
    rb.setWorldTransform(t);
    if (!b.kinematic_) {
        // Code put a dynamic body somewhere: it starts from there, keeping its velocity.
        rb.setInterpolationWorldTransform(t);
        rb.activate(true);
    }
    impl_->dynamics.updateSingleAabb(&rb);
    b.syncedMatrix_ = m;
}

void PhysicsWorld::syncTransforms() {
    for (Collider* c : standalone_)
        syncStandalone(*c);
    for (Rigidbody* b : bodies_)
        syncBody(*b);
}

void PhysicsWorld::fixedStep(float dt) {
    if (dt <= 0) return;
    ++steps_;
    syncTransforms();
    for (Rigidbody* b : bodies_) {
        eng::Vec3 force = b->force_, torque = b->torque_;
        // Cleared for bodies that cannot use them too, so that forces do not pile up while a body
        // is kinematic or switched off.
        b->force_ = b->torque_ = eng::Vec3(0);
        if (!b->body_ || b->kinematic_) continue;
        btRigidBody& rb = *b->body_;
        if (force != eng::Vec3(0)) rb.applyCentralForce(bt::vec(force));
        if (torque != eng::Vec3(0) && !b->freezeRotation_) rb.applyTorque(bt::vec(torque));
        if (!rb.isActive()) continue;
        // Dividing, rather than subtracting a share, slows the body without ever turning it round,
        // however large the drag. With drag 2 and dt 0.02 a speed of 5.2 becomes 5.
        if (b->drag > 0) rb.setLinearVelocity(rb.getLinearVelocity() / (1 + b->drag * dt));
        if (b->angularDrag > 0)
            rb.setAngularVelocity(rb.getAngularVelocity() / (1 + b->angularDrag * dt));
    }
    // Zero substeps makes Bullet advance by exactly dt in one go, with no clock of its own
    // carrying time over.
    impl_->dynamics.stepSimulation(dt, 0);
    for (Rigidbody* b : bodies_) {
        if (!b->body_ || b->kinematic_ || !b->body_->isActive()) continue;
        eng::Object* o = b->ownerOrNull();
        if (!o) continue;
        const btTransform& t = b->body_->getWorldTransform();
        o->setPosition(bt::vec(t.getOrigin()));
        o->setRotation(bt::quat(t.getRotation()));
        // Read back from the object rather than taken from Bullet, so that rounding in the
        // conversion does not look like a move made by code at the next sync.
        b->syncedMatrix_ = o->worldMatrix();
    }
    // Comes last because its notices run game code, which may add or remove bodies; the loops over
    // bodies_ are finished by then.
    updateTriggers();
}

} // namespace physics
