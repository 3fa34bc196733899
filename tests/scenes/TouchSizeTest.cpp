// Every control a thumb presses is at least 9 mm high on the display: on a 6-inch 2400x1080
// phone, where the canvas's 720 units are 62.5 mm, and on a 10-inch 2048x1536 tablet. Each
// screen is measured with its panels up in turn, at the density the display reports.
#include "frontend/Menu.h"
#include "frontend/WeaponSelection.h"
#include "kits/HouseAds.h"
#include "mission/GameManager.h"
#include "scenes/InputBindings.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ScreenParts.h"
#include "scenes/Sounds.h"

#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/SetActive.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>

namespace {

constexpr float kMinMillimetres = 9.f;

struct Display {
    const char* name;
    int width, height;
    // Together with the pixel size this fixes the density: the phone's diagonal is about 2632 px,
    // so 2632 / 6 is about 439 dpi, and the tablet's is 2560 px, so 256 dpi.
    float inches; // the diagonal
};
const Display kPhone{"phone", 2400, 1080, 6.f};
const Display kTablet{"tablet", 2048, 1536, 10.f};

struct Page {
    const char* name;
    const char* scene;
    // Called after the scene has settled. It returns void, which the ASSERT macros in the advert
    // page's function need.
    std::function<void(eng::World&)> open; // the panel to bring up; empty: the page itself
};

void show(eng::Handle<eng::Object>& h) {
    eng::setActive(h, true);
}

const Page kPages[] = {
    {"Menu", "Menu", {}},
    {"MenuSettings", "Menu", [](eng::World& w) { show(w.findFirst<Menu>()->SettingsPannel); }},
    {"MenuStore", "Menu", [](eng::World& w) { show(w.findFirst<Menu>()->StorePanel); }},
    {"MenuStory", "Menu", [](eng::World& w) { show(w.findFirst<Menu>()->StoryPannel); }},
    {"MenuExit", "Menu", [](eng::World& w) { show(w.findFirst<Menu>()->ExitPage); }},
    {"Shop", "WeaponSelection", {}},
    {"ShopNotice", "WeaponSelection",
     [](eng::World& w) { show(w.findFirst<WeaponSelection>()->ShopNotice); }},
    {"LevelSelection", "LevelSelection", {}},
    {"AdvertOverTheShop", "WeaponSelection",
     [](eng::World& w) {
         scenes::parts::adverts(w); // made by the loading scene in a run
         auto* ads = w.findFirst<kits::HouseAds>();
         ASSERT_NE(ads, nullptr);
         ads->initialize("game", true);
         // Two seconds in steps of 0.05 pass between initialize and the readiness check, as the
         // advert must be ready before it is shown.
         w.advanceFor(2.f, 0.05f);
         ASSERT_TRUE(ads->isReady("Rewarded_Android"));
         ads->show("Rewarded_Android");
     }},
    {"LevelComplete", "LevelComplete", {}},
    {"LevelFailed", "LevelFailed", {}},
    {"MissionBriefing", "Theme1", {}},
    {"MissionPaused", "Theme1", [](eng::World&) { GameManager::instance.get()->PauseGame(true); }},
    {"MissionReviveOffer", "Theme1",
     [](eng::World&) { show(GameManager::instance.get()->SavePopUp); }},
};

// Climbs from the object to its root, putting each name in front, so a button b in a panel p gives
// "/p/b"; null gives an empty string.
std::string pathOf(const eng::Object* o) {
    std::string p;
    for (; o; o = o->parent())
        p = "/" + o->name() + p;
    return p;
}

class TouchSize : public ::testing::TestWithParam<std::tuple<Page, Display>> {};

TEST_P(TouchSize, EveryButtonIsAtLeastNineMillimetresHigh) {
    const auto& [page, display] = GetParam();
    eng::World w(eng::WorldOptions{1, display.width, display.height});
    w.ui().setDpi(std::hypot(float(display.width), float(display.height)) / display.inches);
    scenes::registerScenes(w);
    scenes::bindInputs(w.input());
    scenes::addSounds(w.audio());
    // Both settings are stored before the scene loads, so they are in place when its objects
    // start.
    w.store().setInt("SelectedLevel", 1);
    w.store().setString("StoryShown", "true");
    ASSERT_TRUE(w.loadSceneNow(page.scene));
    // Steps the world n times by 0.05 s, opening a new input frame before each step; 40 steps make
    // 2 s.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            w.input().beginFrame();
            w.advance(0.05f);
        }
    };
    frames(40); // the entrances end
    // An empty function tests false here; calling it would throw.
    if (page.open) {
        page.open(w);
        frames(20);
    }
    // Lays the canvas out once more so the rectangles read below include the panel just opened.
    w.ui().layout();
    const float mm = w.ui().millimetresPerUnit();
    // A scale of zero would make every height 0 mm and blame the buttons instead of the display
    // setup.
    ASSERT_GT(mm, 0.f);
    int buttons = 0;
    for (eng::Button* b : w.findAll<eng::Button>()) {
        const eng::Object& o = b->object();
        const eng::RectTransform* rect = o.get<eng::RectTransform>();
        // Buttons that have no rectangle, don't respond or have no graphic are neither measured
        // nor counted.
        if (!rect || !b->isInteractable() || !w.ui().graphicOf(o)) continue;
        ++buttons;
        const float high = rect->rectInCanvas().height() * mm;
        // EXPECT lets the loop go on, so one run lists each button that is too low, with its path.
        EXPECT_GE(high, kMinMillimetres) << pathOf(&o) << " is " << high << " mm high";
    }
    // Without this, a page on which no button was found would pass unmeasured.
    EXPECT_GT(buttons, 0) << "the page has buttons to measure";
}

INSTANTIATE_TEST_SUITE_P(Pages, TouchSize,
                         ::testing::Combine(::testing::ValuesIn(kPages),
                                            ::testing::Values(kPhone, kTablet)),
                         [](const auto& info) {
                             // Gives names such as MenuStoreOnPhone. They must be unique and hold
                             // only letters, digits or underscores, so a second display under 8
                             // inches would clash with the phone's.
                             return std::string(std::get<0>(info.param).name) + "On" +
                                    (std::get<1>(info.param).inches < 8 ? "Phone" : "Tablet");
                         });

} // namespace
