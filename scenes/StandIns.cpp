/*
 * Builds three placeholder scenes, each from a camera, a canvas and one titled page that carries
 * the scene's component and two buttons. The order matters: the page has to exist before the
 * component is added to it, and the component before the buttons, which take it as their target.
 * Buttons name the method to run as a string, so the compiler won't notice here if that method is
 * renamed. The menu hands its work to the build in slices, while the other two build everything at
 * once.
 */
#include "StandIns.h"

#include "LevelSelectionStandIn.h"
#include "MenuStandIn.h"
#include "ScreenParts.h"
#include "WeaponSelectionStandIn.h"
#include "WidgetBuild.h"

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/World.h"

#include <string>

namespace scenes {

namespace {

using eng::Anchors;
using eng::Color;

// A page with a title saying which scene this stands in for.
eng::Object& standInPage(eng::World& w, eng::Object& canvas, const std::string& pageName,
                         const std::string& scene) {
    auto& page =
        widgets::image(w, canvas, pageName, Anchors::stretch(), {0, 0}, {0, 0}, parts::kPageColor);
    widgets::label(w, page.object(), "Title", Anchors::center(), {0, 150}, {1180, 70},
                   scene + " \u2014 stand-in until the front end lands", 44, parts::kStandInNote);
    return page.object();
}

} // namespace

void buildMenuStandIn(eng::SceneBuild& build) {
    eng::World* world = &build.world();
    // In slices, so the loading page's bar has something to show.
    build.slice([world] { parts::camera(*world); });
    // The pointer is captured by value, so a slice holds no reference to a local of this function
    // and doesn't depend on it still running.
    build.slice([world] {
        eng::World& w = *world;
        auto& canvas = widgets::canvas(w, "Canvas");
        eng::Object& page = standInPage(w, canvas, "MenuPage", "Menu");
        auto& menu = page.add<MenuStandIn>();
        // Centres 340 apart and widths of 300 leave a gap of 40 between the two buttons.
        parts::soundButton(w, page, Anchors::center(), {-170, -40}, {300, 100}, parts::kGreen, menu,
                           "GotoWeaponSel", "Play");
        parts::soundButton(w, page, Anchors::center(), {170, -40}, {300, 100}, parts::kRed, menu,
                           "Quit", "Quit");
        // Made on the canvas, beside the menu page and not inside it; the component keeps only its
        // address.
        menu.LoadingPage = &parts::loadingPage(w, canvas);
    });
}

void buildWeaponSelectionStandIn(eng::SceneBuild& build) {
    eng::World& w = build.world();
    parts::camera(w);
    auto& canvas = widgets::canvas(w, "Canvas");
    eng::Object& page = standInPage(w, canvas, "WeaponSelectionPage", "WeaponSelection");
    auto& shop = page.add<WeaponSelectionStandIn>();
    widgets::label(w, page, "Info", Anchors::center(), {0, 60}, {1000, 44},
                   "Weapon 1 is owned and selected", 30, parts::kMuted);
    parts::soundButton(w, page, Anchors::center(), {-170, -60}, {300, 100}, parts::kGrey, shop,
                       "GotoMenu", "Menu");
    parts::soundButton(w, page, Anchors::center(), {170, -60}, {300, 100}, parts::kGreen, shop,
                       "Continue", "Continue");
}

void buildLevelSelectionStandIn(eng::SceneBuild& build) {
    eng::World& w = build.world();
    parts::camera(w);
    auto& canvas = widgets::canvas(w, "Canvas");
    eng::Object& page = standInPage(w, canvas, "LevelSelectionPage", "LevelSelection");
    auto& levels = page.add<LevelSelectionStandIn>();
    // The label starts empty and its address goes to the component, which is how the text can be
    // filled in later.
    levels.Info = &widgets::label(w, page, "Info", Anchors::center(), {0, 60}, {1000, 44}, "", 30,
                                  parts::kMuted);
    parts::soundButton(w, page, Anchors::center(), {-170, -60}, {300, 100}, parts::kGrey, levels,
                       "Back", "Back");
    parts::soundButton(w, page, Anchors::center(), {170, -60}, {300, 100}, parts::kGreen, levels,
                       "PlayLevel", "Play");
}

} // namespace scenes
