// The first-shot alert of a mission. See AlertManager.h.
#include "AlertManager.h"

#include "engine/World.h"
#include "kits/Enemy.h"

AlertManager::AlertManager() {
    op("FirstShot", &AlertManager::FirstShot);
}

void AlertManager::FirstShot() {
    // Walkers are reached by name: their behaviour's "Run" starts them along their path.
    for (auto& h : FirstShotAlerts) {
        if (eng::Object* o = h.get())
            o->sendMessage("Run");
        else
            world().log().warning("AlertManager: an alerted walker is gone");
    }
    for (auto& h : FirstShotAttackers) {
        eng::Object* o = h.get();
        kits::Enemy* enemy = o ? o->get<kits::Enemy>() : nullptr;
        if (enemy)
            enemy->StartShooting();
        else
            world().log().warning("AlertManager: an attacker has no enemy behaviour");
    }
}
