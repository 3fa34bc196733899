// A camera rig that rides on another object: every frame it takes that object's world position
// and then its world rotation, whatever the time scale, so a frozen game still shows the view
// from where the player stands.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"

class ArrowCam : public eng::Behaviour {
public:
    eng::Handle<eng::Object> Player; // the object whose pose is copied

    void update() override;

private:
    bool warnedNoPlayer_ = false;
};
