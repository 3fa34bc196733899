// How a Bullet object leads back to its collider and scene object: see BulletObjects.h.
#include "BulletObjects.h"

#include "Collider.h"
#include "Rigidbody.h"

#include <btBulletDynamicsCommon.h>

namespace physics {

namespace bt {

Collider* colliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    int f = o->getUserIndex();
    // The user pointer is untyped, so the flag alone decides the cast; it must match the type
    // stored.
    if (f & kCollider) return static_cast<Collider*>(o->getUserPointer());
    if (f & kBody) {
        auto* b = static_cast<Rigidbody*>(o->getUserPointer());
        const auto& parts = b->colliders();
        // The index is used directly, so colliders() must keep the order of Bullet's child
        // indices.
        if (childIndex >= 0 && std::size_t(childIndex) < parts.size())
            return parts[std::size_t(childIndex)];
        // With no valid index, say -1, a one-part body still has a clear answer; with two or more
        // parts the result is null.
        return parts.size() == 1 ? parts.front() : nullptr;
    }
    return nullptr;
}

eng::Object* ownerOf(const btCollisionObject* o) {
    if (!o) return nullptr;
    int f = o->getUserIndex();
    if (f & kCollider) return static_cast<Collider*>(o->getUserPointer())->ownerOrNull();
    if (f & kBody) return static_cast<Rigidbody*>(o->getUserPointer())->ownerOrNull();
    return nullptr;
}

// The cast keeps the bit pattern: a filter group with bit 31 set reads as 0x80000000, not a
// negative number.
std::uint32_t proxyLayers(const btBroadphaseProxy* p) {
    return static_cast<std::uint32_t>(p->m_collisionFilterGroup);
}
std::uint32_t proxyMask(const btBroadphaseProxy* p) {
    return static_cast<std::uint32_t>(p->m_collisionFilterMask);
}

} // namespace bt

} // namespace physics
