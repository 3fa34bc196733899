// Back (Escape on a desktop, Android's Back button) on every screen and panel of the game: the
// topmost panel closes, a mission pauses and resumes, the shop and the level page go back one
// page, the result pages go home, and the menu asks before the game ends. No Back ever ends
// the game by itself.
#include "TapOn.h"
#include "frontend/WeaponSelection.h"
#include "mission/GameManager.h"
#include "progress/ProgressKeys.h"
#include "scenes/InputBindings.h"
#include "scenes/SceneRegistry.h"
#include "scenes/Sounds.h"

#include "engine/Input.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Screen {
    Screen() {
        scenes::registerScenes(world);
        scenes::bindInputs(world.input());
        scenes::addSounds(world.audio());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.input().beginFrame();
            world.advance(0.05f);
        }
    }
    void tapOn(const std::string& path) {
        testutil::tapOn(world, path);
        frames(12); // the panel grows or slides in
    }
    // What the device does with the key: held for a frame, then let go.
    void back(const char* key = "escape") {
        world.input().beginFrame();
        world.input().setKey(key, true);
        world.advance(0.05f);
        world.input().beginFrame();
        world.input().setKey(key, false);
        world.advance(0.05f);
    }
    bool up(const std::string& path) const { return world.find(path) != nullptr; }
    eng::World world;
};

struct Case {
    const char* name;
    const char* scene;
    std::function<void(Screen&)> setUp; // brings the panel up
    std::vector<const char*> upAfter;   // active after Back
    std::vector<const char*> goneAfter; // not active after Back
    const char* sceneAfter;             // the scene Back leads to (after its loading page)
    float timeScaleAfter = -1;          // -1: not checked
};

void openFirstMission(Screen& s) {
    s.world.store().setInt(progress::key::selectedLevel, 1);
}

void startMission(Screen& s) {
    s.tapOn("MissionObjects/ShowMission");
    // The first mission's card waits for a finger anywhere, which the mission reads from
    // the touches.
    s.world.input().beginFrame();
    s.world.input().touchDown(1, {300, 300});
    s.world.advance(0.05f);
    s.world.input().beginFrame();
    s.world.input().touchUp(1, {300, 300});
    s.world.advance(0.05f);
    ASSERT_FALSE(s.up("NewHelp"));
}

const Case kCases[] = {
    {"MenuAsksBeforeLeaving", "Menu", {}, {"ExitPage/No", "ExitPage/Yes"}, {}, "Menu"},
    {"ExitPageStays",
     "Menu",
     [](Screen& s) { s.tapOn("MenuPanel/ShowExitpage"); },
     {"MenuPanel/ShowExitpage"},
     {"ExitPage"},
     "Menu"},
    {"StoryCloses",
     "Menu",
     [](Screen& s) {
         s.world.store().setString(progress::key::storyShown, "");
         s.tapOn("MenuPanel/ShowStory");
     },
     {"MenuPanel"},
     {"StoryPannel", "ExitPage"},
     "Menu"},
    {"SettingsClose",
     "Menu",
     [](Screen& s) { s.tapOn("MenuPanel/ShowSettings"); },
     {"MenuPanel"},
     {"SettingsPannel", "ExitPage"},
     "Menu"},
    {"PrivacyClosesFirst",
     "Menu",
     [](Screen& s) {
         s.tapOn("MenuPanel/ShowSettings");
         s.tapOn("SettingsPannel/Privacy");
     },
     {"SettingsPannel"},
     {"PrivacyPage", "ExitPage"},
     "Menu"},
    {"StoreCloses",
     "Menu",
     [](Screen& s) { s.tapOn("MenuPanel/ShowStore"); },
     {"MenuPanel"},
     {"StorePanel", "ExitPage"},
     "Menu"},
    {"ShopGoesBackToTheMenu", "WeaponSelection", {}, {}, {}, "Menu"},
    {"ShopNoticeCloses",
     "WeaponSelection",
     [](Screen& s) {
         auto* shop = s.world.findFirst<WeaponSelection>();
         ASSERT_NE(shop, nullptr);
         ASSERT_NE(shop->ShopNotice.get(), nullptr);
         shop->ShopNotice.get()->setActive(true);
     },
     {"TopBar/GotoMenu"},
     {"ShopNotice"},
     "WeaponSelection"},
    {"LevelPageGoesBackToTheShop", "LevelSelection", {}, {}, {}, "WeaponSelection"},
    {"LevelCompleteGoesHome", "LevelComplete", {}, {}, {}, "Menu"},
    {"LevelFailedGoesHome", "LevelFailed", {}, {}, {}, "Menu"},
    {"BriefingStartsTheMission", "Theme1", {}, {"NewHelp"}, {"MissionObjects"}, "Theme1"},
    {"PlayPauses", "Theme1", startMission, {"PausePanel/Resume"}, {"HUD"}, "Theme1", 0.f},
    {"PausedResumes",
     "Theme1",
     [](Screen& s) {
         startMission(s);
         s.tapOn("HUD/PauseGame");
     },
     {"HUD"},
     {"PausePanel"},
     "Theme1",
     1.f},
    {"ReviveOfferIsDeclined",
     "Theme1",
     [](Screen& s) {
         startMission(s);
         GameManager::instance.get()->ShowSavePopup();
         s.frames(2);
     },
     {},
     {"SavePopUp", "PausePanel"},
     "Theme1",
     1.f},
};

class BackOnEveryScreen : public ::testing::TestWithParam<Case> {};

TEST_P(BackOnEveryScreen, ClosesTheTopPanelOrGoesBackOnePage) {
    const Case& c = GetParam();
    Screen s;
    openFirstMission(s);
    // Past the menu's story of a first run, which a case opens itself, and the entrances.
    s.world.store().setString(progress::key::storyShown, "true");
    ASSERT_TRUE(s.world.loadSceneNow(c.scene));
    s.frames(40);
    if (c.setUp) c.setUp(s);
    ASSERT_FALSE(HasFatalFailure());
    s.back();
    // A page change shows its loading page first and loads after a delay.
    for (int i = 0; i < 80 && s.world.sceneName() == c.scene && s.world.sceneName() != c.sceneAfter;
         ++i)
        s.frames(1);
    s.frames(15);
    EXPECT_EQ(s.world.sceneName(), c.sceneAfter);
    for (const char* p : c.upAfter)
        EXPECT_TRUE(s.up(p)) << p << " should be up after Back";
    for (const char* p : c.goneAfter)
        EXPECT_FALSE(s.up(p)) << p << " should be gone after Back";
    if (c.timeScaleAfter >= 0) {
        EXPECT_EQ(s.world.timeScale(), c.timeScaleAfter);
    }
    EXPECT_FALSE(s.world.requests().quitRequested) << "Back alone never ends the game";
}

INSTANTIATE_TEST_SUITE_P(Screens, BackOnEveryScreen, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackKey, AndroidsBackAnswersAsEscapeDoesAndTwoPressesLeaveOnlyThroughTheExitPage) {
    Screen s;
    s.world.store().setString(progress::key::storyShown, "true");
    ASSERT_TRUE(s.world.loadSceneNow("Menu"));
    s.frames(40);
    s.back("ac back");
    s.frames(12);
    EXPECT_TRUE(s.up("ExitPage/Yes"));
    s.back("ac back");
    EXPECT_FALSE(s.up("ExitPage"));
    EXPECT_FALSE(s.world.requests().quitRequested);
    // The page's own answer is what ends the game.
    s.back("ac back");
    s.frames(12);
    s.tapOn("ExitPage/Yes");
    EXPECT_TRUE(s.world.requests().quitRequested);
}

} // namespace
