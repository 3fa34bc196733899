// Switches on a second trigger volume the first time anything at all enters this object's own
// trigger volume: a way to arm a trigger only once something has come near it. Nothing
// switches it off again.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "physics/BoxCollider.h"

class EdgeClimbTriggerActivate : public eng::Behaviour {
public:
    eng::Handle<physics::BoxCollider> triggerToActivate;

    void onTriggerEnter(physics::Collider& other) override;
};
