/*
 * Ties each scene name from the flow layer to the function that builds that scene, and holds the
 * list of theme content tables. registerScenes gives the world the fixed screens first, then goes
 * through that list to register the themes, and ends with the object templates.
 */
#include "SceneRegistry.h"

#include "DeviceCheck.h"
#include "Gallery.h"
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
#include "Theme5.h"
#include "Theme6.h"
#include "Theme7.h"
#include "Theme8.h"
#include "ThemeKit.h"
#include "WeaponGallery.h"
#include "WeaponSelectionScene.h"

#include "engine/World.h"
#include "flow/SceneFlow.h"

#include <string>

namespace scenes {

const std::vector<const ThemeContent*>& themeContents() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. It holds addresses, not copies, so each theme's content must live as long.
    static const std::vector<const ThemeContent*> all = {
        &theme1Content(), &theme2Content(), &theme3Content(), &theme4Content(),
        &theme5Content(), &theme6Content(), &theme7Content(), &theme8Content()};
    return all;
}

void registerScenes(eng::World& world) {
    world.registerScene(std::string(flow::scene::loading), buildLoading);
    world.registerScene(std::string(flow::scene::menu), buildMenu);
    world.registerScene(std::string(flow::scene::weaponSelection), buildWeaponSelection);
    world.registerScene(std::string(flow::scene::levelSelection), buildLevelSelection);
    world.registerScene(std::string(flow::scene::levelComplete), buildLevelComplete);
    world.registerScene(std::string(flow::scene::levelFailed), buildLevelFailed);
    world.registerScene(std::string(flow::scene::deviceCheck), buildDeviceCheck);
    world.registerScene(std::string(flow::scene::gallery), buildGallery);
    world.registerScene(std::string(flow::scene::weaponGallery), buildWeaponGallery);
    for (const ThemeContent* theme : themeContents())
        registerTheme(world, *theme);
    // Templates go to the same world but are instantiated by name into a scene, not opened as one.
    registerTemplates(world);
}

} // namespace scenes
