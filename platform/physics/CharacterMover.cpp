// Character mover: collide-and-slide with capsule sweeps.
//
// A move runs in passes, each a sweep of the capsule that stops a skin's width short of what
// it meets:
//   1. out of anything the capsule was left inside (something moved into it);
//   2. up by the upward part of the request (a jump);
//   3. on ground, first the cheap case: sideways by the horizontal request and, if nothing
//      was in the way, a contact query that finds the feet still on walkable ground (or a
//      sweep down to it). Most steps end here;
//   4. otherwise: up by stepOffset when walking on ground, so kerbs and stairs pass under
//      the capsule; sideways, sliding along walls (steep faces and step edges count as walls,
//      walkable ramps are followed); down by the lift, the downward request and, on ground,
//      stepOffset more to keep to stairs and slopes going down. If the lift put the capsule
//      on something too steep, the sideways and down passes run again without it; a steep
//      landing otherwise slides down the face.
// Landing on walkable ground (or on the edge of a step no higher than stepOffset) makes the
// mover grounded. Every pass is a sweep, so no speed carries the capsule through a wall.
#include "CharacterMover.h"

#include "BulletMath.h"
#include "BulletObjects.h"
#include "CapsuleCollider.h"
#include "PhysicsWorld.h"

#include "engine/Object.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace physics {

namespace {

constexpr int kSlideIterations = 4;

// What a mover collides with: this library's solid colliders whose layers meet both ways,
// other than its own capsule and whatever hangs below its own object.
bool moverMeets(const CharacterMover& self, const btCollisionObject* own,
                const btBroadphaseProxy* proxy) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == own) return false;
    int f = o->getUserIndex();
    if (!(f & (bt::kCollider | bt::kBody)) || (f & bt::kTrigger)) return false;
    if (!(bt::proxyLayers(proxy) & self.mask()) || !(bt::proxyMask(proxy) & self.layers()))
        return false;
    eng::Object* owner = bt::ownerOf(o);
    eng::Object* me = self.ownerOrNull();
    return !(owner && me && (owner == me || owner->isDescendantOf(me)));
}

bool partMeets(const CharacterMover& self, const btCollisionObject* o, int index) {
    Collider* c = bt::colliderOf(o, index);
    return c && (c->layers() & self.mask()) && (c->mask() & self.layers());
}

eng::Vec3 normalOf(const btCollisionObject* o, const btVector3& n, bool inWorld) {
    eng::Vec3 v = bt::vec(inWorld ? n : o->getWorldTransform().getBasis() * n);
    float len = glm::length(v);
    return len > 1e-8f ? v / len : eng::Vec3(0);
}

struct CapsuleSweep : btCollisionWorld::ConvexResultCallback {
    const CharacterMover& self;
    const btCollisionObject* own;
    eng::Vec3 dir;
    bool hit = false;
    float fraction = 1;
    eng::Vec3 normal{0}, point{0};

    CapsuleSweep(const CharacterMover& s, const btCollisionObject* o, eng::Vec3 d)
        : self(s), own(o), dir(d) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return moverMeets(self, own, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (!partMeets(self, r.m_hitCollisionObject, index)) return m_closestHitFraction;
        eng::Vec3 n = normalOf(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorld);
        // A surface the capsule touches while moving along it or away from it does not stop it.
        if (glm::dot(n, dir) > -1e-3f) return m_closestHitFraction;
        if (!hit || r.m_hitFraction < fraction) {
            hit = true;
            fraction = r.m_hitFraction;
            normal = n;
            point = bt::vec(r.m_hitPointLocal);
            m_closestHitFraction = r.m_hitFraction;
        }
        return m_closestHitFraction;
    }
};

struct ProbeRay : btCollisionWorld::RayResultCallback {
    const CharacterMover& self;
    const btCollisionObject* own;
    bool hit = false;
    eng::Vec3 normal{0};

    ProbeRay(const CharacterMover& s, const btCollisionObject* o) : self(s), own(o) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; // see RayCollector
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return moverMeets(self, own, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // eng::Mesh triangles report their own index here, not a part of a body.
        if (!(r.m_collisionObject->getUserIndex() & bt::kCollider) &&
            !partMeets(self, r.m_collisionObject, index))
            return m_closestHitFraction;
        hit = true;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalOf(r.m_collisionObject, r.m_hitNormalLocal, normalInWorld);
        if (normal.y < 0) normal = -normal; // two-sided triangles
        return m_closestHitFraction;
    }
};

struct Penetration : btCollisionWorld::ContactResultCallback {
    const CharacterMover& self;
    const btCollisionObject* own;
    btVector3 lo, hi; // the capsule's own bounds
    bool found = false;
    float deepest = 0;
    eng::Vec3 push{0};

    Penetration(const CharacterMover& s, const btCollisionObject* o) : self(s), own(o) {
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The broadphase keeps bounds grown by the contact threshold; what only those margins
        // touch cannot be inside the capsule, and the ground it stands on is always there.
        btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold,
                      gContactBreakingThreshold);
        btVector3 plo = proxy->m_aabbMin + pad, phi = proxy->m_aabbMax - pad;
        if (plo.x() > hi.x() || plo.y() > hi.y() || plo.z() > hi.z() || phi.x() < lo.x() ||
            phi.y() < lo.y() || phi.z() < lo.z())
            return false;
        return moverMeets(self, own, proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        bool ownFirst = w0->getCollisionObject() == own;
        if (!partMeets(self, ownFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                       ownFirst ? i1 : i0))
            return 0;
        float d = cp.getDistance();
        if (d > 0) return 0;
        if (!found || d < deepest) {
            found = true;
            deepest = d;
            // The normal on B points towards A.
            push = bt::vec(cp.m_normalWorldOnB) * (ownFirst ? 1.f : -1.f);
        }
        return 0;
    }
};

} // namespace

CharacterMover::CharacterMover(float radius, float height)
    : Collider(eng::Vec3(0, height * 0.5f, 0)), radius_(radius), height_(height) {}

void CharacterMover::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CharacterMover::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CharacterMover::makeShape(eng::Vec3) const {
    return CapsuleCollider::capsuleShape(radius_, height_, CapsuleCollider::Axis::Y);
}

eng::Vec3 CharacterMover::capsuleCentre() const {
    return object().position() + center();
}

void CharacterMover::placeAt(eng::Vec3 centre) {
    eng::Object& o = object();
    o.setPosition(centre - center());
    const eng::Mat4& m = o.worldMatrix();
    syncedMatrix_ = m;
    physics()->placeStandalone(*this, m);
}

bool CharacterMover::walkable(eng::Vec3 n) const {
    return n.y >= std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f))) - 1e-4f;
}

CharacterMover::Sweep CharacterMover::sweep(eng::Vec3 from, eng::Vec3 to) const {
    Sweep out;
    eng::Vec3 delta = to - from;
    float len = glm::length(delta);
    if (len < 1e-7f) return out;
    auto* shape = static_cast<const btConvexShape*>(shape_.get());
    CapsuleSweep cb(*this, object_.get(), delta / len);
    btTransform a(btQuaternion::getIdentity(), bt::vec(from));
    btTransform b(btQuaternion::getIdentity(), bt::vec(to));
    physics()->bullet().convexSweepTest(shape, a, b, cb);
    if (!cb.hit) return out;
    out.hit = true;
    out.fraction = cb.fraction;
    out.normal = cb.normal;
    out.point = cb.point;
    return out;
}

eng::Vec3 CharacterMover::moveStraight(eng::Vec3 from, eng::Vec3 delta, Sweep* hitOut) const {
    float len = glm::length(delta);
    Sweep h;
    if (len >= 1e-7f) h = sweep(from, from + delta);
    if (hitOut) *hitOut = h;
    if (len < 1e-7f) return from;
    if (!h.hit) return from + delta;
    float travel = std::max(0.f, h.fraction * len - skinWidth);
    return from + delta * (travel / len);
}

float CharacterMover::probeNormalY(eng::Vec3 from, float length, eng::Vec3* normal,
                                   float* distance) const {
    ProbeRay cb(*this, object_.get());
    btVector3 a = bt::vec(from), b = bt::vec(from - eng::Vec3(0, length, 0));
    physics()->bullet().rayTest(a, b, cb);
    if (!cb.hit) return -2.f;
    if (normal) *normal = cb.normal;
    if (distance) *distance = cb.m_closestHitFraction * length;
    return cb.normal.y;
}

bool CharacterMover::isSlopeFace(const Sweep& hit, eng::Vec3 moveDir) const {
    // A ramp has the same face a little further on; a step edge seen by the round bottom
    // of the capsule has a flat top there instead.
    eng::Vec3 ahead(moveDir.x, 0, moveDir.z);
    float len = glm::length(ahead);
    if (len > 1e-6f) ahead /= len;
    eng::Vec3 n;
    if (probeNormalY(hit.point + ahead * 0.02f + eng::Vec3(0, 0.05f, 0), 0.1f, &n) < -1.f)
        return false;
    return glm::dot(n, hit.normal) > 0.995f;
}

bool CharacterMover::groundUnder(eng::Vec3 contact, eng::Vec3 centre, eng::Vec3 sweepNormal) const {
    if (walkable(sweepNormal)) return true;
    // The round bottom resting on an edge reports a tilted normal. Standing on the edge of a
    // step or a kerb (from above or from below) is standing: there is a flat top just beside
    // the contact, on the side of the capsule's axis or on the far side. A steep slope is
    // steep on both sides.
    eng::Vec3 in(centre.x - contact.x, 0, centre.z - contact.z);
    float len = glm::length(in);
    if (len < 1e-4f) return false;
    in /= len;
    for (eng::Vec3 side : {in * std::min(0.02f, len), -in * 0.02f}) {
        eng::Vec3 n;
        if (probeNormalY(contact + side + eng::Vec3(0, 0.05f, 0), 0.1f, &n) > -1.f && walkable(n))
            return true;
    }
    return false;
}

CharacterMover::Slide CharacterMover::slideSideways(eng::Vec3 from, eng::Vec3 delta) const {
    Slide out{from};
    eng::Vec3 rest = delta;
    for (int i = 0; i < kSlideIterations; ++i) {
        float len = glm::length(rest);
        if (len < 1e-6f) break;
        Sweep h;
        eng::Vec3 next = moveStraight(out.position, rest, &h);
        rest -= next - out.position;
        out.position = next;
        if (!h.hit) break;
        eng::Vec3 n = h.normal;
        if (!(walkable(n) && isSlopeFace(h, delta))) {
            // Walls, steep faces and step edges stop sideways motion but never lift it.
            if (n.y < -0.5f) out.hitAbove = true;
            n.y = 0;
            float nl = glm::length(n);
            if (nl < 1e-4f) break;
            n /= nl;
            out.hitSides = true;
        }
        rest -= glm::dot(rest, n) * n;
        if (glm::dot(rest, delta) <= 0) break; // never back against the request
    }
    return out;
}

eng::Vec3 CharacterMover::slideAlong(eng::Vec3 from, eng::Vec3 delta, int iterations) const {
    eng::Vec3 pos = from, rest = delta;
    for (int i = 0; i < iterations; ++i) {
        if (glm::length(rest) < 1e-6f) break;
        Sweep h;
        eng::Vec3 next = moveStraight(pos, rest, &h);
        rest -= next - pos;
        pos = next;
        if (!h.hit) break;
        rest -= glm::dot(rest, h.normal) * h.normal;
        if (glm::dot(rest, delta) <= 0) break;
    }
    return pos;
}

CharacterMover::Landing CharacterMover::dropDown(eng::Vec3 from, float distance,
                                                 float highestEdge) const {
    Landing out;
    out.position = from;
    if (distance < 1e-7f) return out;
    Sweep h;
    out.position = moveStraight(from, eng::Vec3(0, -distance, 0), &h);
    out.travelled = from.y - out.position.y;
    if (!h.hit) return out;
    out.hit = true;
    out.normal = h.normal;
    // An edge counts as ground only up to step height above where the feet were: that is
    // what keeps a lifted capsule from hooking onto the top of a step too high to climb.
    out.walkable = walkable(h.normal) ||
                   (h.point.y <= highestEdge && groundUnder(h.point, out.position, h.normal));
    return out;
}

eng::Vec3 CharacterMover::pushOut(eng::Vec3 centre) {
    for (int i = 0; i < 4; ++i) {
        object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::vec(centre)));
        Penetration cb(*this, object_.get());
        physics()->bullet().contactTest(object_.get(), cb);
        if (!cb.found) break;
        // Out to the skin's width, not just to touching: sweeps that start in contact cost
        // far more and stop at once.
        centre += cb.push * (skinWidth - cb.deepest);
    }
    return centre;
}

bool CharacterMover::touchingGround(eng::Vec3 centre, eng::Vec3* normal) const {
    // A ray down the axis: on flat ground or an even slope the round bottom rests on the same
    // surface the ray meets, a known distance above it for the slope's angle. Edges and
    // creases fail this test and take the sweep instead.
    const float cosLimit = std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 89.f)));
    const float above = 0.02f;
    const float reach = radius_ * (1 / cosLimit - 1) + 3 * skinWidth;
    eng::Vec3 n;
    float along = 0;
    eng::Vec3 bottom = centre - eng::Vec3(0, height_ * 0.5f, 0);
    if (probeNormalY(bottom + eng::Vec3(0, above, 0), above + reach, &n, &along) < -1.f ||
        !walkable(n))
        return false;
    float gap = along - above;
    float cosSlope = std::max(n.y, 1e-3f);
    if (gap > radius_ * (1 / cosSlope - 1) + 2 * skinWidth / cosSlope + 1e-3f) return false;
    if (normal) *normal = n;
    return true;
}

unsigned CharacterMover::move(eng::Vec3 d) {
    PhysicsWorld* pw = physics();
    if (!pw || mode_ != Mode::Standalone || !object_ || !attached()) return flags_ = None;
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) d = eng::Vec3(0);

    // Start from wherever code last put the object.
    const eng::Vec3 start = capsuleCentre();
    eng::Vec3 pos = pushOut(start);
    const bool wasGrounded = grounded_;
    unsigned flags = None;
    eng::Vec3 horizontal(d.x, 0, d.z);
    float up = std::max(d.y, 0.f), down = std::max(-d.y, 0.f);
    bool walking = glm::length(horizontal) > 1e-6f;

    if (up > 0) {
        Sweep h;
        pos = moveStraight(pos, eng::Vec3(0, up, 0), &h);
        if (h.hit) flags |= Above;
    }

    const eng::Vec3 base = pos;
    const float snap = wasGrounded && up == 0 ? std::max(0.f, stepOffset) : 0.f;
    const float highestEdge = base.y - height_ * 0.5f + std::max(0.f, stepOffset) + skinWidth;
    float lift = 0;
    Landing land;
    // Where a landing on the same ground as before ends: the feet still touch (cheap) or a
    // sweep down finds it.
    auto settle = [&](eng::Vec3 at) {
        Landing l;
        eng::Vec3 n;
        if (touchingGround(at, &n)) {
            l.position = at;
            l.hit = l.walkable = true;
            l.normal = n;
            return l;
        }
        return dropDown(at, down + snap, highestEdge);
    };
    auto progress = [&](const Slide& s) { return glm::dot(s.position - base, horizontal); };

    // Most steps on open ground meet nothing sideways and stay on the same ground: try that
    // first, without the lift.
    const bool onGround = wasGrounded && up == 0;
    Slide flat{base};
    if (onGround) flat = slideSideways(base, horizontal);
    Slide side = flat;
    bool settled = false;
    if (onGround && !flat.hitSides && !flat.hitAbove) {
        land = settle(flat.position);
        settled = !land.hit || land.walkable;
    }
    if (!settled) {
        if (walking && onGround && stepOffset > 0) {
            eng::Vec3 lifted = moveStraight(base, eng::Vec3(0, stepOffset, 0), nullptr);
            lift = lifted.y - base.y;
        }
        side = slideSideways(base + eng::Vec3(0, lift, 0), horizontal);
        if (lift > 0 && progress(side) <= progress(flat) + 1e-4f) {
            // A wall, not a step: the lift got no further, so skip its long way back down.
            lift = 0;
            side = flat;
            land = settle(flat.position);
        } else {
            land = dropDown(side.position, lift + down + snap, highestEdge);
            if (lift > 0 && land.hit && !land.walkable) {
                lift = 0;
                side = flat;
                land = dropDown(flat.position, down + snap, highestEdge);
            }
        }
    }
    if (side.hitSides) flags |= Sides;
    if (side.hitAbove) flags |= Above;

    grounded_ = false;
    if (land.hit && land.walkable) {
        pos = land.position;
        grounded_ = true;
        groundNormal_ = land.normal;
        flags |= Below;
    } else if (land.hit) {
        // Too steep to stand on: slide down the face for what is left of the fall.
        pos = land.position;
        groundNormal_ = land.normal;
        flags |= Below;
        float rest = lift + down - land.travelled;
        if (rest > 1e-6f) pos = slideAlong(pos, eng::Vec3(0, -rest, 0), kSlideIterations);
        // Wedged between the face and flat ground at its foot: that is standing.
        eng::Vec3 n;
        eng::Vec3 bottom = pos - eng::Vec3(0, height_ * 0.5f - 0.05f, 0);
        if (probeNormalY(bottom, 0.05f + 3 * skinWidth, &n) > -1.f && walkable(n)) {
            grounded_ = true;
            groundNormal_ = n;
        }
    } else {
        // Nothing within reach below: the snap was not needed, the rest of the fall is free.
        pos = side.position - eng::Vec3(0, lift + down, 0);
        groundNormal_ = eng::Vec3(0, 1, 0);
    }
    // Standing still costs no broadphase update, unless code moved the object meanwhile.
    if (pos != start || object().worldMatrix() != syncedMatrix_)
        placeAt(pos);
    else
        object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::vec(start)));
    flags_ = flags;
    return flags;
}

unsigned CharacterMover::simpleMove(eng::Vec3 velocity, float dt) {
    if (!(dt > 0)) return flags_;
    if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = 0;
    verticalSpeed_ -= gravity * dt;
    unsigned f = move(eng::Vec3(velocity.x * dt, verticalSpeed_ * dt, velocity.z * dt));
    if (grounded_ || ((f & Above) && verticalSpeed_ > 0)) verticalSpeed_ = 0;
    return f;
}

} // namespace physics
