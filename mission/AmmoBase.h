// Marks the ammo crate of a refill station and names the station it belongs to, so the scene
// (and a reader of it) can tell which crate is whose. It does nothing itself.
#pragma once

#include "RefillAmmo.h"

#include "engine/Behaviour.h"
#include "engine/Handle.h"

class AmmoBase : public eng::Behaviour {
public:
    eng::Handle<RefillAmmo> Refiller;

    void start() override;
};
