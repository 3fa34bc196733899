// What the physics world's own files share: the Bullet world and the broadphase filter.
// Internal to the physics library.
#pragma once

#include "BulletObjects.h"
#include "Collider.h"
#include "PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

namespace physics {

// Contacts worth computing in the broadphase: layers meet both ways, at least one side is a
// dynamic body, and neither is a trigger (trigger contacts are looked up by PhysicsWorld
// itself, so static triggers see static-looking movers too).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        if (oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject()) return false;
        if ((oa->getUserIndex() & bt::kTrigger) || (ob->getUserIndex() & bt::kTrigger))
            return false;
        return true;
    }
};

// A scene holds a few hundred touching pairs at most: pools of a quarter of Bullet's default
// size save about 3 MB, and a pool that runs out falls back to the heap.
inline btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::vector<std::pair<eng::Handle<Collider>, eng::Handle<Collider>>>
        pendingExits; // (receiver, leaver)
};

} // namespace physics
