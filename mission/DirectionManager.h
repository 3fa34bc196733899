// The arrow that walks with the player and points along the ground at the mission's power
// cell whenever the player has to go back to it.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/InstanceSlot.h"
#include "engine/Math.h"
#include "engine/Object.h"

class DirectionManager : public eng::Behaviour {
public:
    DirectionManager();

    eng::Handle<eng::Object> Target; // the cell's object, found at start
    eng::Handle<eng::Object> Player;

private:
    eng::Vec3 LookPos{0};

public:
    static eng::InstanceSlot<DirectionManager> instance;
    eng::Handle<eng::Object> ArrowObj;

    void start() override;
    void update() override;
    void ShowArrow(bool show);
};
