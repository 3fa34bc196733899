// The advert banner's band at the bottom centre of the screen: on every screen a player sees
// with the banner up, no control (button, slider, toggle, stick) may take a tap there, at a
// phone's 16:9 and 20:9 and a tablet's 4:3.
#include "scenes/InputBindings.h"
#include "scenes/SceneRegistry.h"
#include "scenes/Sounds.h"

#include "engine/Control.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "kits/HouseAds.h"
#include "kits/Joystick.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

// The control that a tap on this object would reach, if any.
const eng::Object* controlAt(const eng::Object* o) {
    // Starts at the object itself and climbs, so a hit on a button's face counts as a hit on the
    // button. The nearest control wins, and a null object, where the tap meets nothing, gives
    // null. The joystick is asked for by its own type beside Control.
    for (; o; o = o->parent())
        if (o->get<eng::Control>() || o->get<kits::Joystick>()) return o;
    return nullptr;
}

// Builds the path from the leaf up by putting each parent in front, as in "/Page/Button/Face";
// null gives an empty path.
std::string pathOf(const eng::Object* o) {
    std::string p;
    for (; o; o = o->parent())
        p = "/" + o->name() + p;
    return p;
}

using Case = std::tuple<const char*, int, int>;

class BannerBand : public ::testing::TestWithParam<Case> {};

TEST_P(BannerBand, NoControlTakesATapUnderTheBanner) {
    auto [scene, width, height] = GetParam();
    eng::World w(eng::WorldOptions{1, width, height});
    scenes::registerScenes(w);
    scenes::bindInputs(w.input());
    scenes::addSounds(w.audio());
    // Stored before the scene loads, so the pages open with a chosen level and the menu without
    // its first-run story on top.
    w.store().setInt("SelectedLevel", 1);
    w.store().setInt("LevelsUnlocked", 1);
    w.store().setString("StoryShown", "true");
    ASSERT_TRUE(w.loadSceneNow(scene));
    // 60 frames of 0.05 s make 3 s. Controls still sliding in would be probed away from their
    // resting places.
    for (int i = 0; i < 60; ++i) { // entrance animations end
        w.input().beginFrame();
        w.advance(0.05f);
    }
    w.ui().layout();
    // The band is measured in canvas units, so the screen's right edge is converted to get the
    // canvas width at this screen size.
    const float units = w.ui().screenToCanvas({float(width), 0}).x;
    int checked = 0;
    for (int ix = 0; ix <= 16; ++ix)
        for (int iy = 0; iy <= 4; ++iy) {
            // The grid takes in the band's edges: ix 0 is its left edge, 8 the middle of the
            // screen and 16 its right edge, while iy runs from the bottom of the screen up to the
            // banner's full height.
            eng::Vec2 c{units / 2 - kits::HouseAds::kBannerWidth / 2 +
                            kits::HouseAds::kBannerWidth * ix / 16.f,
                        kits::HouseAds::kBannerHeight * iy / 4.f};
            // The hit test wants screen coordinates, so the canvas point is converted back.
            // Pictures and backgrounds may lie here, as long as no control is above them in the
            // tree.
            const eng::Object* hit = controlAt(w.ui().hitTest(w.ui().canvasToScreen(c)));
            EXPECT_EQ(hit, nullptr)
                << scene << " at " << width << "x" << height << ": " << pathOf(hit)
                << " lies under the banner at canvas (" << c.x << ", " << c.y << ")";
            if (hit) return; // one report per screen is enough
            ++checked;
        }
    // 17 columns by 5 rows, 85 points: confirms that the whole grid was probed.
    EXPECT_EQ(checked, 17 * 5);
}

// One width and one height, so six tests, and the scene name alone tells them apart.
INSTANTIATE_TEST_SUITE_P(Screens, BannerBand,
                         ::testing::Combine(::testing::Values("Menu", "WeaponSelection",
                                                              "LevelSelection", "LevelComplete",
                                                              "LevelFailed", "Theme1"),
                                            ::testing::Values(1280), ::testing::Values(720)),
                         [](const auto& info) { return std::string(std::get<0>(info.param)); });

// 2400 by 1080 is the 20:9 phone. The width goes into the test name, as in "Menu_2400".
INSTANTIATE_TEST_SUITE_P(WideAndTablet, BannerBand,
                         ::testing::Combine(::testing::Values("Menu", "WeaponSelection",
                                                              "LevelSelection", "LevelComplete",
                                                              "LevelFailed", "Theme1"),
                                            ::testing::Values(2400), ::testing::Values(1080)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// 2048 by 1536 is the tablet's 4:3. These names may repeat those of the first group, because the
// suite's own prefix keeps them distinct.
INSTANTIATE_TEST_SUITE_P(Tablet, BannerBand,
                         ::testing::Combine(::testing::Values("Menu", "WeaponSelection",
                                                              "LevelSelection", "LevelComplete",
                                                              "LevelFailed", "Theme1"),
                                            ::testing::Values(2048), ::testing::Values(1536)),
                         [](const auto& info) { return std::string(std::get<0>(info.param)); });

} // namespace
