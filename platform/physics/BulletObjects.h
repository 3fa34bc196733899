// How the physics library marks its Bullet objects, and how a Bullet object found by a query
// leads back to its collider and scene object. Internal to the physics library.
#pragma once

#include <cstdint>

class btCollisionObject;
class btBroadphaseProxy;

namespace eng {
class Object;
} // namespace eng

namespace physics {
class Collider;
} // namespace physics

namespace physics::bt {

// Bits of btCollisionObject::getUserIndex(). The user pointer is the Collider (kCollider) or
// the Rigidbody (kBody).
enum ObjectFlags : int { kCollider = 1, kBody = 2, kTrigger = 4, kMovable = 8 };

// The collider a query met: the standalone collider itself, or the part `childIndex` of a
// body. Null for anything else.
Collider* colliderOf(const btCollisionObject* o, int childIndex);
// The scene object that owns a Bullet object made by this library, or null.
eng::Object* ownerOf(const btCollisionObject* o);
// Layer bits of a proxy (the union of a body's parts).
std::uint32_t proxyLayers(const btBroadphaseProxy* proxy);
std::uint32_t proxyMask(const btBroadphaseProxy* proxy);

} // namespace physics::bt
