// Trigger contacts of the physics world: each fixed step compares the pairs a trigger touches
// with the last step's and tells both sides "entered", "stay" or "left" (see PhysicsWorld.h).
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

// Collects the solid colliders one trigger touches. Other triggers are turned away both here and
// per part, so two triggers never form a pair.
struct TriggerContacts : btCollisionWorld::ContactResultCallback {
    const Collider& trigger;
    const btCollisionObject* self;
    std::vector<Collider*> found;

    TriggerContacts(const Collider& t, const btCollisionObject* s) : trigger(t), self(s) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        int f = o->getUserIndex();
        if (!(f & (bt::kCollider | bt::kBody)) || (f & bt::kTrigger)) return false;
        // At least one side has to be movable: a fixed trigger does not report the fixed scenery
        // it stands in.
        if (!trigger.isMovable() && !(f & bt::kMovable)) return false;
        // Both sides must accept each other: each one's layers have to meet the other's mask. A
        // body shows the union of its parts here, so addSingleResult repeats the test for the part
        // touched.
        return (bt::proxyLayers(proxy) & trigger.mask()) &&
               (bt::proxyMask(proxy) & trigger.layers());
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0) return 0;
        bool selfFirst = w0->getCollisionObject() == self;
        Collider* c = bt::colliderOf(
            selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(), selfFirst ? i1 : i0);
        if (!c || c->isTrigger() || !c->inSimulation()) return 0;
        if (!(c->layers() & trigger.mask()) || !(c->mask() & trigger.layers())) return 0;
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

} // namespace

void PhysicsWorld::updateTriggers() {
    std::vector<Pair> now;
    for (Collider* t : triggers_) {
        TriggerContacts contacts(*t, t->object_.get());
        impl_->dynamics.contactTest(t->object_.get(), contacts);
        for (Collider* c : contacts.found)
            now.push_back(Pair{t->id_, c->id_, eng::Handle<Collider>(t), eng::Handle<Collider>(c)});
    }
    // Both the walk below and the binary search in pairLive need this order. It has to rest on the
    // ids, as pairLive searches with empty handles.
    std::sort(now.begin(), now.end());

    struct Pending {
        Notice kind;
        Pair pair;
    };
    std::vector<Pending> notices;
    notices.reserve(now.size() + pairs_.size());
    std::size_t i = 0, j = 0;
    // Walks the two sorted lists side by side. With old pairs (1,4), (2,5) and new pairs (2,5),
    // (3,6) it notes Exit for (1,4), Stay for (2,5) and Enter for (3,6).
    while (i < pairs_.size() || j < now.size()) {
        if (j == now.size() || (i < pairs_.size() && pairs_[i] < now[j]))
            notices.push_back({Notice::Exit, pairs_[i++]});
        else if (i == pairs_.size() || now[j] < pairs_[i])
            notices.push_back({Notice::Enter, now[j++]});
        else {
            notices.push_back({Notice::Stay, now[j++]});
            ++i;
        }
    }
    // Replaced before any notice goes out, so that pairLive asks the new set and endPairsOf,
    // reached from game code, edits it. The notices hold copies of their pairs and are not
    // disturbed by that.
    pairs_ = std::move(now);

    for (auto& n : notices) {
        // Game code runs between notices: a pair that has ended since is not reported again,
        // except its "left", which the step found on its own.
        auto live = [&] {
            return n.kind == Notice::Exit || pairLive(n.pair.triggerId, n.pair.otherId);
        };
        if (!live()) continue;
        deliver(n.kind, n.pair.trigger, n.pair.other);
        // Asked again because the first delivery may itself have ended the pair, for instance by
        // switching off a collider.
        if (!live()) continue;
        deliver(n.kind, n.pair.other, n.pair.trigger);
    }
}

// Goes by ids rather than pointers: a collider that left and joined again has a new id and does
// not revive its old pair.
bool PhysicsWorld::pairLive(std::uint64_t triggerId, std::uint64_t otherId) const {
    Pair key{triggerId, otherId, {}, {}};
    return std::binary_search(pairs_.begin(), pairs_.end(), key);
}

// Only queues the notices, each as receiver then leaver, for the side that stays. updateObject
// delivers them once the object's colliders and bodies are settled.
void PhysicsWorld::endPairsOf(Collider& c) {
    for (auto& p : pairs_) {
        if (p.triggerId == c.id_)
            impl_->pendingExits.emplace_back(p.other, p.trigger);
        else if (p.otherId == c.id_)
            impl_->pendingExits.emplace_back(p.trigger, p.other);
    }
    // Erasing keeps the remaining pairs in order, which pairLive relies on.
    std::erase_if(pairs_,
                  [&](const Pair& p) { return p.triggerId == c.id_ || p.otherId == c.id_; });
}

void PhysicsWorld::deliver(Notice kind, const eng::Handle<Collider>& receiver,
                           const eng::Handle<Collider>& other) {
    Collider* r = receiver.get();
    if (!r || !other) return;
    eng::Object* o = r->ownerOrNull();
    if (!o) return;
    // Handles rather than pointers, since one behaviour's callback may destroy another that is
    // still waiting its turn.
    std::vector<eng::Handle<eng::Behaviour>> targets;
    for (eng::Behaviour* b : o->getAll<eng::Behaviour>())
        targets.emplace_back(b);
    // Indexed by the value of Notice, so the names must stay in the order of that enum.
    static constexpr const char* kStep[] = {"onTriggerEnter", "onTriggerStay", "onTriggerExit"};
    for (auto& h : targets) {
        eng::Behaviour* b = h.get();
        Collider* with = other.get();
        // The other collider may have gone during the previous callback, which ends the whole
        // delivery. A receiving behaviour that has gone or is disabled is merely skipped.
        if (!with) return;
        if (!b || !b->woken() || !b->isActiveAndEnabled()) continue;
        world_->guarded(*b, kStep[int(kind)], [&] {
            switch (kind) {
            case Notice::Enter:
                b->onTriggerEnter(*with);
                break;
            case Notice::Stay:
                b->onTriggerStay(*with);
                break;
            case Notice::Exit:
                b->onTriggerExit(*with);
                break;
            }
        });
    }
}

} // namespace physics
