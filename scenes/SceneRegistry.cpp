#include "SceneRegistry.h"

#include "DeviceCheck.h"
#include "LevelCompleteScene.h"
#include "LevelFailedScene.h"
#include "LevelSelectionScene.h"
#include "LoadingScene.h"
#include "MenuScene.h"
#include "RxBullet.h"
#include "Theme1.h"
#include "Theme2.h"
#include "Theme3.h"
#include "Theme4.h"
#include "ThemeKit.h"
#include "WeaponSelectionScene.h"

#include "engine/World.h"
#include "flow/SceneFlow.h"

#include <string>

namespace scenes {

void registerScenes(eng::World& world) {
    world.registerScene(std::string(flow::scene::loading), buildLoading);
    world.registerScene(std::string(flow::scene::menu), buildMenu);
    world.registerScene(std::string(flow::scene::weaponSelection), buildWeaponSelection);
    world.registerScene(std::string(flow::scene::levelSelection), buildLevelSelection);
    world.registerScene(std::string(flow::scene::levelComplete), buildLevelComplete);
    world.registerScene(std::string(flow::scene::levelFailed), buildLevelFailed);
    world.registerScene(std::string(flow::scene::deviceCheck), buildDeviceCheck);
    registerTheme(world, theme1Content());
    registerTheme(world, theme2Content());
    registerTheme(world, theme3Content());
    registerTheme(world, theme4Content());
    registerTemplates(world);
}

} // namespace scenes
