// See EdgeClimbTriggerActivate.h.
#include "EdgeClimbTriggerActivate.h"

void EdgeClimbTriggerActivate::onTriggerEnter(physics::Collider& /*other*/) {
    // Whoever comes in, tagged or not: the second trigger is armed by any contact.
    if (physics::BoxCollider* t = triggerToActivate.get()) t->setEnabled(true);
}
