// Joining and leaving the physics world: see PhysicsMember.h.
#include "PhysicsMember.h"

#include "PhysicsWorld.h"

namespace physics {

void PhysicsMember::onAttach() {
    PhysicsWorld& pw = PhysicsWorld::of(world());
    physics_ = eng::Handle<PhysicsWorld>(&pw);
    join(pw);
}

void PhysicsMember::onDetach() {
    detaching_ = true;
    if (PhysicsWorld* pw = physics_.get()) {
        // Both calls need physics_ still set, because updateObject passes over a component whose
        // handle does not name its world. Pairs it ends are told "left" here, before leave takes
        // this member off the lists.
        pw->updateObject(object());
        leave(*pw);
    }
    physics_.reset();
}

void PhysicsMember::onHierarchyActiveChanged(bool active) {
    activeNotified_ = active;
    refresh();
}

void PhysicsMember::refresh() {
    if (PhysicsWorld* pw = physics_.get(); pw && attached()) pw->updateObject(object());
}

} // namespace physics
