/*
 * Resets the time scale on start and leads on to the shop; GotoWeaponSel passes "WeaponSel" by
 * name, so it must match the constructor's registration.
 */
#include "MenuStandIn.h"

#include "engine/World.h"
#include "frontend/SceneFlow.h"

namespace scenes {

void MenuStandIn::start() {
    world().setTimeScale(1.f);
}

void MenuStandIn::Quit() {
    world().log().info("Quit");
    // Only raises a flag; this method does not end the program itself.
    world().requests().quitRequested = true;
}

void MenuStandIn::GotoWeaponSel() {
    flow::showLoadingPageThen(*this, LoadingPage, "WeaponSel", 1.5f);
}

void MenuStandIn::WeaponSel() {
    world().loadScene(flow::scene::weaponSelection);
}

} // namespace scenes
