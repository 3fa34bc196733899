// Scene queries of the physics world: ray casts, sphere casts and overlaps (see PhysicsWorld.h).
#include "PhysicsWorld.h"

#include "BulletMath.h"
#include "BulletObjects.h"
#include "Collider.h"
#include "PhysicsWorldImpl.h"
#include "Rigidbody.h"

#include "engine/Behaviour.h"
#include "engine/Object.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace physics {

namespace {

// NaN is caught first because std::min would hand it straight back. Callers take a length of 0 as
// "no query", and an infinite distance becomes kMaxQueryDistance.
float clampDistance(float d) {
    if (std::isnan(d) || d < 0) return 0;
    return std::min(d, PhysicsWorld::kMaxQueryDistance);
}

// Normalises dir in place, so callers must run it before they work out an end point. Zero, NaN and
// infinite vectors are refused. The unit length is what lets fraction * len stand for a world
// distance.
bool usableDirection(eng::Vec3& dir) {
    float len = glm::length(dir);
    if (!std::isfinite(len) || len < 1e-8f) return false;
    dir /= len;
    return true;
}

// Turns a hit normal into a unit vector in world space. A normal in the object's space is rotated
// by its basis first, and one too short to normalise becomes straight up instead of dividing by
// almost zero.
eng::Vec3 worldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
    btVector3 w = inWorld ? n : o->getWorldTransform().getBasis() * n;
    eng::Vec3 v = bt::vec(w);
    float len = glm::length(v);
    return len > 1e-8f ? v / len : eng::Vec3(0, 1, 0);
}

// Filter shared by the scene queries: only this library's objects, triggers on request, and a
// layer test against the query's mask (a body's parts are tested one by one on a hit).
bool queryWants(const btBroadphaseProxy* proxy, std::uint32_t mask, bool triggers) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    int f = o->getUserIndex();
    if (!(f & (bt::kCollider | bt::kBody))) return false;
    if ((f & bt::kTrigger) && !triggers) return false;
    // For a body these bits are the union buildBody made of its parts, so passing here means only
    // that some part may match. With parts on bits 1 and 4 the body shows 5: a mask of 4 lets it
    // through, and addSingleResult then turns down a hit on the part with bit 1.
    return (bt::proxyLayers(proxy) & mask) != 0;
}

// Gathers ray hits in one of two ways: the nearest alone, or, with all set, each accepted hit in
// whatever order Bullet finds them.
struct RayCollector : btCollisionWorld::RayResultCallback {
    struct Hit {
        float fraction;
        Collider* collider;
        eng::Vec3 normal;
    };
    std::uint32_t mask;
    bool triggers;
    bool all;
    std::vector<Hit> hits;

    RayCollector(std::uint32_t m, bool t, bool a) : mask(m), triggers(t), all(a) {
        // Bullet's default ray test against convex shapes loses centimetres on large boxes
        // and misses short rays onto them outright; the GJK cast is exact.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return queryWants(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet puts the child's number in m_triangleIndex. buildBody adds
        // children in the order of members_, so the number tells which part was hit; -1 means
        // there was no shape information.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = bt::colliderOf(r.m_collisionObject, index);
        // A refused hit leaves m_closestHitFraction as it was, so the ray goes on and can still
        // find a collider behind this one.
        if (!c || !(c->layers() & mask) || (c->isTrigger() && !triggers))
            return m_closestHitFraction;
        Hit h{float(r.m_hitFraction), c,
              worldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorld)};
        m_collisionObject = r.m_collisionObject;
        // The closest fraction is left alone here, since lowering it would make Bullet skip
        // whatever lies farther along the ray.
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        if (hits.empty() || h.fraction < hits.front().fraction) hits.assign(1, h);
        // Shortens the ray for the rest of the test: after a hit at 0.5, Bullet can pass over
        // things that begin beyond the halfway point.
        m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

// Keeps the nearest hit of a moving sphere that faces against the movement. It filters parts and
// triggers as RayCollector does.
struct SphereSweep : btCollisionWorld::ConvexResultCallback {
    std::uint32_t mask;
    bool triggers;
    eng::Vec3 dir;
    bool hit = false;
    float fraction = 1;
    Collider* collider = nullptr;
    eng::Vec3 normal{0}, point{0};

    SphereSweep(std::uint32_t m, bool t, eng::Vec3 d) : mask(m), triggers(t), dir(d) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return queryWants(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = bt::colliderOf(r.m_hitCollisionObject, index);
        if (!c || !(c->layers() & mask) || (c->isTrigger() && !triggers))
            return m_closestHitFraction;
        eng::Vec3 n = worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorld);
        // Touching something while moving away from it is no hit.
        if (glm::dot(n, dir) >= 0) return m_closestHitFraction;
        // m_closestHitFraction starts at 1, so a touch exactly at the end of the sweep is not
        // below it. The test of hit lets such a first hit in.
        if (r.m_hitFraction < m_closestHitFraction || !hit) {
            m_closestHitFraction = r.m_hitFraction;
            hit = true;
            fraction = r.m_hitFraction;
            collider = c;
            normal = n;
            point = bt::vec(r.m_hitPointLocal);
        }
        return m_closestHitFraction;
    }
};

// Collects the colliders a probe touches, each one once. The probe itself is kept out by comparing
// object pointers.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    std::uint32_t mask;
    bool triggers;
    std::vector<Collider*> found;

    OverlapCollector(const btCollisionObject* s, std::uint32_t m, bool t)
        : self(s), mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self && queryWants(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points where the shapes are near but still apart, with a positive
        // distance. Those are not overlaps.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the two objects in either order, so the other side, and the child
        // index that belongs to it, are picked by finding self.
        bool selfFirst = w0->getCollisionObject() == self;
        Collider* c = bt::colliderOf(
            selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(), selfFirst ? i1 : i0);
        if (!c || !(c->layers() & mask) || (c->isTrigger() && !triggers)) return 0;
        // One pair can give several contact points, and a body can be touched through several
        // parts. The search keeps each collider single.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

} // namespace

namespace {

// Expects dir to have unit length, as usableDirection leaves it: from the origin along (0, 0, 1)
// with distance 3 the point is (0, 0, 3).
RaycastHit makeHit(Collider* c, eng::Vec3 origin, eng::Vec3 dir, float distance, eng::Vec3 normal) {
    RaycastHit h;
    h.collider = eng::Handle<Collider>(c);
    h.object = eng::Handle<eng::Object>(c->ownerOrNull());
    h.part = c->part;
    h.distance = distance;
    h.point = origin + dir * distance;
    // Triangles are two-sided: the normal faces the ray whichever side it came from.
    h.normal = glm::dot(normal, dir) > 0 ? -normal : normal;
    return h;
}

} // namespace

// Tests against the placements Bullet holds at the moment; no transforms are synced here. The
// fraction is turned back into a distance over the clamped length, so 0.25 of a 10 unit ray is
// 2.5.
std::optional<RaycastHit> PhysicsWorld::raycast(eng::Vec3 origin, eng::Vec3 direction,
                                                float maxDistance, std::uint32_t mask,
                                                bool hitTriggers) const {
    float len = clampDistance(maxDistance);
    if (!usableDirection(direction) || len <= 0) return std::nullopt;
    btVector3 from = bt::vec(origin), to = bt::vec(origin + direction * len);
    RayCollector cb(mask, hitTriggers, false);
    impl_->dynamics.rayTest(from, to, cb);
    if (cb.hits.empty()) return std::nullopt;
    auto& h = cb.hits.front();
    return makeHit(h.collider, origin, direction, h.fraction * len, h.normal);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(eng::Vec3 origin, eng::Vec3 direction,
                                                 float maxDistance, std::uint32_t mask,
                                                 bool hitTriggers) const {
    std::vector<RaycastHit> out;
    float len = clampDistance(maxDistance);
    if (!usableDirection(direction) || len <= 0) return out;
    RayCollector cb(mask, hitTriggers, true);
    impl_->dynamics.rayTest(bt::vec(origin), bt::vec(origin + direction * len), cb);
    // A mesh can be crossed more than once; each collider is reported at its nearest point.
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](auto& a, auto& b) { return a.fraction < b.fraction; });
    // With the hits sorted by fraction, the first one seen for a collider is its nearest. A mesh
    // crossed at 0.2 and 0.6 with a box at 0.4 between gives the mesh at 0.2, then the box.
    std::vector<Collider*> seen;
    for (auto& h : cb.hits) {
        if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
        seen.push_back(h.collider);
        out.push_back(makeHit(h.collider, origin, direction, h.fraction * len, h.normal));
    }
    return out;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(eng::Vec3 origin, float radius,
                                                   eng::Vec3 direction, float maxDistance,
                                                   std::uint32_t mask, bool hitTriggers) const {
    float len = clampDistance(maxDistance);
    // Writing the test as !(radius > 0) refuses a NaN radius along with zero and negative ones.
    if (!usableDirection(direction) || len <= 0 || !(radius > 0)) return std::nullopt;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), bt::vec(origin));
    btTransform to(btQuaternion::getIdentity(), bt::vec(origin + direction * len));
    SphereSweep cb(mask, hitTriggers, direction);
    impl_->dynamics.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hit) return std::nullopt;
    RaycastHit h = makeHit(cb.collider, origin, direction, cb.fraction * len, cb.normal);
    // makeHit works out where the sphere's centre stands at the hit. That is replaced by the point
    // of contact, while distance stays the way the centre has travelled.
    h.point = cb.point;
    return h;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(eng::Vec3 centre, float radius,
                                                   std::uint32_t mask, bool hitTriggers) const {
    if (!(radius > 0)) return {};
    btSphereShape sphere(radius);
    // The probe lives on the stack and is never added to the world; contactTest needs just its
    // shape and transform.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::vec(centre)));
    OverlapCollector cb(&probe, mask, hitTriggers);
    impl_->dynamics.contactTest(&probe, cb);
    // Ids rise in the order colliders were registered, so sorting by them makes the result
    // independent of the order in which Bullet visits objects.
    std::sort(cb.found.begin(), cb.found.end(),
              [](Collider* a, Collider* b) { return a->id_ < b->id_; });
    return cb.found;
}

} // namespace physics
