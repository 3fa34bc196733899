// The alert manager on the root object of each mission: holds the mission's kill target
// (the mission controller copies it at set-up) and, on the player's first shot, sets the
// listed walkers running and the listed soldiers shooting.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"

#include <cstdint>
#include <vector>

class AlertManager : public eng::Behaviour {
public:
    AlertManager();

    std::int32_t TargetKills = 1;
    std::vector<eng::Handle<eng::Object>> FirstShotAlerts; // walkers, each with a HumanController
    std::vector<eng::Handle<eng::Object>> FirstShotAttackers; // soldiers, each with the kit's Enemy

    // Delivered by name to the mission's root object on the first fire press.
    void FirstShot();
};
