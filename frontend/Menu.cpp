/*
 * Runs the menu screen by switching its panels on and off and by scheduling named steps. The
 * constructor registers the methods under names, start() uses those names to queue the story and
 * the first panel, and the way to the weapon shop goes through the loading page before the scene
 * changes. Sounds go to the audio service when there is one.
 */
#include "Menu.h"

#include "autotypetext.h"

#include "flow/GameAudio.h"
#include "flow/SceneFlow.h"

#include "engine/SetActive.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "progress/ProgressKeys.h"

namespace {
constexpr float kStoryDelay = 1.f;
constexpr float kStoryGrowTime = 1.5f;
constexpr float kShopDelay = 1.5f;

void playSound(eng::World& w, int n) {
    if (auto* audio = w.service<flow::GameAudio>()) audio->PlaySound(n);
}
} // namespace

// invoke() and showLoadingPageThen() reach methods by these strings, so renaming one here means
// changing it at its callers as well, such as "WeaponSel" in GotoWeaponSel().
Menu::Menu() {
    op("GotoWeaponSel", &Menu::GotoWeaponSel);
    op("ShowSettings", &Menu::ShowSettings);
    op("ShowStore", &Menu::ShowStore);
    op("ShowStory", &Menu::ShowStory);
    op("HideStory", &Menu::HideStory);
    op("StoryNext", &Menu::StoryNext);
    op("StoryTap", &Menu::StoryTap);
    op("ShowExitpage", &Menu::ShowExitpage);
    op("Exit", &Menu::Exit);
    op("mGames", &Menu::mGames);
    op("ShowMenu", &Menu::ShowMenu);
    op("TweenInMenu", &Menu::TweenInMenu);
    op("WeaponSel", &Menu::WeaponSel);
    op("ShowRateUs", &Menu::ShowRateUs);
    op("ShowAchievements", &Menu::ShowAchievements);
    op("ShowLeadeBoard", &Menu::ShowLeadeBoard);
}

void Menu::start() {
    eng::World& w = world();
    // Delayed steps count scaled time, so with a time scale left at 0 the story and the shop
    // change would not come.
    w.setTimeScale(1.f);
    instace = this;
    w.requests().keepScreenAwake = true;
    // Marked in the same step that schedules the story: leaving within that second skips it
    // for good.
    if (!progress::storyShown(w.store())) {
        invoke("ShowStory", kStoryDelay);
        progress::markStoryShown(w.store());
    }
    eng::setActive(SettingsPannel, false);
    invoke(ShowStoreFirst ? "ShowStore" : "TweenInMenu", 0.f);
}

void Menu::GotoWeaponSel() {
    if (leaving_) {
        world().log().info("GotoWeaponSel ignored: the weapon shop is already on its way");
        return;
    }
    // Set before the delay starts, so further taps during the 1.5 seconds do not schedule a second
    // scene change.
    leaving_ = true;
    flow::showLoadingPageThen(*this, LoadingPage, "WeaponSel", kShopDelay);
}

void Menu::ShowSettings() {
    world().log().info("Settings");
    eng::setActive(SettingsPannel, true);
    eng::setActive(MenuPanel, false);
    playSound(world(), flow::sounds::panelOpened);
}

void Menu::ShowStore() {
    world().log().info("Settings");
    eng::setActive(StorePanel, true);
    eng::setActive(MenuPanel, false);
    ShowStoreFirst = false;
    playSound(world(), flow::sounds::panelOpened);
}

// The panel is switched on first, then the board grows from zero to its own size; without a board
// the panel simply appears.
void Menu::ShowStory() {
    playSound(world(), flow::sounds::panelOpened);
    eng::setActive(StoryPannel, true);
    if (eng::Object* board = StoryBoard.get())
        world().tweens().scaleFrom(*board, eng::Vec3(0), kStoryGrowTime).ease(eng::Ease::InCubic);
}

void Menu::HideStory() {
    eng::setActive(StoryPannel, false);
    playSound(world(), flow::sounds::panelClosed);
}

void Menu::StoryNext() {
    const eng::Object* first = StoryTexts.empty() ? nullptr : StoryTexts.front().get();
    // Read before HideStory(), because a text under the story panel no longer counts as active
    // once that panel is off.
    const bool wasShown = first && first->activeInHierarchy();
    HideStory();
    // Cuts off the closing sound just played.
    if (wasShown) playSound(world(), flow::sounds::panelOpened);
}

// The first tap during typing completes the text and stays; the next one moves on. With no texts,
// or no typer on the first, a tap goes straight to StoryNext().
void Menu::StoryTap() {
    eng::Object* first = StoryTexts.empty() ? nullptr : StoryTexts.front().get();
    autotypetext* typer = first ? first->get<autotypetext>() : nullptr;
    if (typer && typer->typing()) {
        typer->ShowAll();
        return;
    }
    StoryNext();
}

void Menu::ShowExitpage() {
    eng::setActive(ExitPage, true);
}

// True asks the platform to quit, false just closes the exit page.
void Menu::Exit(bool Exit) {
    if (Exit)
        world().requests().quitRequested = true;
    else
        eng::setActive(ExitPage, false);
}

void Menu::mGames() {
    world().openURL(flow::storeSearchLink());
}

// The panel's entrance behaviours replay whenever it becomes active.
void Menu::ShowMenu() {
    eng::setActive(MenuPanel, true);
}
void Menu::TweenInMenu() {
    eng::setActive(MenuPanel, true);
}

// Reached by name from GotoWeaponSel() once the loading page has been up for kShopDelay.
void Menu::WeaponSel() {
    world().loadScene(flow::scene::weaponSelection);
}

void Menu::ShowRateUs(bool) {}
void Menu::ShowAchievements() {}
void Menu::ShowLeadeBoard() {}
