#include "SceneRegistry.h"

#include "DeviceCheck.h"
#include "LevelCompleteScene.h"
#include "LevelFailedScene.h"
#include "LoadingScene.h"
#include "StandIns.h"
#include "Theme1.h"

#include "engine/World.h"

namespace scenes {

void registerScenes(eng::World& world) {
    world.registerScene("Loading", buildLoading);
    world.registerScene("Menu", buildMenuStandIn);
    world.registerScene("WeaponSelection", buildWeaponSelectionStandIn);
    world.registerScene("LevelSelection", buildLevelSelectionStandIn);
    world.registerScene("LevelComplete", buildLevelComplete);
    world.registerScene("LevelFailed", buildLevelFailed);
    world.registerScene("DeviceCheck", buildDeviceCheck);
    world.registerScene("Theme1", buildTheme1);
}

} // namespace scenes
