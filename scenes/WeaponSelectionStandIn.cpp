#include "WeaponSelectionStandIn.h"

#include "engine/World.h"
#include "frontend/SceneFlow.h"
#include "progress/ProgressKeys.h"

namespace scenes {

void WeaponSelectionStandIn::start() {
    world().setTimeScale(1.f);
    progress::ensureWeaponDefaults(world().store());
}

void WeaponSelectionStandIn::Continue() {
    // Only the first primary weapon is on show here, and it is always owned.
    progress::setSelectedWeapon(world().store(), progress::WeaponKind::Primary, 1);
    world().loadSceneAsync(flow::scene::levelSelection);
}

void WeaponSelectionStandIn::GotoMenu() {
    world().loadScene(flow::scene::menu);
}

} // namespace scenes
