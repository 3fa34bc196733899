// The first-shot alert of a mission. See AlertManager.h.
#include "AlertManager.h"

#include "HumanController.h"

#include "engine/World.h"
#include "kits/Enemy.h"

// Registers FirstShot under its name so a delivered message can reach it, and that one call walks
// two handle lists, setting live walkers running and live enemies shooting.
AlertManager::AlertManager() {
    op("FirstShot", &AlertManager::FirstShot);
}

void AlertManager::FirstShot() {
    for (auto& h : FirstShotAlerts) {
        eng::Object* o = h.get();
        HumanController* walker = o ? o->get<HumanController>() : nullptr;
        if (walker)
            walker->Run();
        else if (!o)
            world().log().warning("AlertManager: an alerted walker is gone");
        else
            world().log().warning("AlertManager: " + o->name() + " has no HumanController");
    }
    // A vanished object and one without an Enemy get the same warning here, and the loop goes on
    // with the next entry.
    for (auto& h : FirstShotAttackers) {
        eng::Object* o = h.get();
        kits::Enemy* enemy = o ? o->get<kits::Enemy>() : nullptr;
        if (enemy)
            enemy->StartShooting();
        else
            world().log().warning("AlertManager: an attacker has no enemy behaviour");
    }
}
