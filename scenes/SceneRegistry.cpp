#include "SceneRegistry.h"

#include "DeviceCheck.h"
#include "LevelCompleteScene.h"
#include "LevelFailedScene.h"
#include "LevelSelectionScene.h"
#include "LoadingScene.h"
#include "MenuScene.h"
#include "RxBullet.h"
#include "Theme1.h"
#include "ThemeKit.h"
#include "WeaponSelectionScene.h"

#include "engine/World.h"

namespace scenes {

void registerScenes(eng::World& world) {
    world.registerScene("Loading", buildLoading);
    world.registerScene("Menu", buildMenu);
    world.registerScene("WeaponSelection", buildWeaponSelection);
    world.registerScene("LevelSelection", buildLevelSelection);
    world.registerScene("LevelComplete", buildLevelComplete);
    world.registerScene("LevelFailed", buildLevelFailed);
    world.registerScene("DeviceCheck", buildDeviceCheck);
    registerTheme(world, theme1Content());
    registerTemplates(world);
}

} // namespace scenes
