#include "MenuScene.h"

#include "BackKey.h"
#include "Rewards.h"
#include "ScreenParts.h"

#include "controls/Rotate.h"
#include "controls/SlowRotateCamera.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Shadow.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "frontend/Menu.h"
#include "frontend/autotypetext.h"
#include "results/Settings.h"
#include "results/Store.h"
#include "results/Trackstweener.h"
#include "results/Trackstweener1.h"
#include "results/UIScaleEffect.h"
#include "scenes/MissionControls.h"

#include <string>

namespace scenes {

using eng::Anchors;
using eng::Color;
using eng::Vec2;
using eng::Vec3;

namespace {

constexpr const char* kStory =
    "The city fell quiet the night the syndicate moved in. Police radios went dead, the streets "
    "emptied, and hostages were taken in every district.\n\nYou are the last marksman the "
    "agency has left. One rifle, one rooftop at a time. Take out the gunmen, spare the "
    "innocent, and never let a target slip away.\n\nEvery shot counts. Make the last one "
    "count the most.";

constexpr const char* kPrivacy =
    "Last Shot collects no data about you.\n\nYour progress (money, weapons and the missions "
    "you have opened) is stored on this device only, and the game sends nothing anywhere.";

// Pictures of the switches: a filled disc while on, a bare ring while off.
constexpr const char* kOnPicture = "circle";
constexpr const char* kOffPicture = "ring";

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kNotChosen{0.5f, 0.5f, 0.5f, 1};
constexpr Color kInk{0.07f, 0.09f, 0.13f, 1};

// --- the rooftop view behind the menu ---

eng::MeshRenderer& block(eng::World& w, const std::string& name, Vec3 at, Vec3 size, Color color,
                         const char* texture, float tiles = 0) {
    auto& o = w.create(name);
    o.setLocalPosition(at);
    o.setLocalScale(size);
    auto& r = o.add<eng::MeshRenderer>(eng::Mesh::box(), color, texture);
    if (tiles > 0) {
        r.material.metricUv = true;
        r.material.textureScale = {tiles, tiles};
    }
    return r;
}

// A wind-driven roof ventilator: a stub pipe with a finned cowl that turns on top.
void ventilator(eng::World& w, Vec3 at) {
    auto& vent = w.create("Ventilator");
    vent.setLocalPosition(at);
    vent.setLocalScale(Vec3(1.8f)); // seen from two streets away
    vent.add<eng::MeshRenderer>(eng::Mesh::cylinder(0.3f, 1.2f, 12), Color{0.42f, 0.43f, 0.45f, 1},
                                "metal");
    auto& cowl = w.create("Cowl", &vent);
    cowl.setLocalPosition({0, 0.9f, 0});
    cowl.add<Rotate>().Speed = 120;
    cowl.add<eng::MeshRenderer>(eng::Mesh::sphere(0.55f, 14, 10), Color{0.74f, 0.75f, 0.77f, 1},
                                "metal");
    for (int i = 0; i < 4; ++i) {
        auto& fin = w.create("Fin", &cowl);
        fin.setLocalEulerAngles({0, i * 45.f, 0});
        fin.setLocalScale({1.3f, 0.7f, 0.06f});
        fin.add<eng::MeshRenderer>(eng::Mesh::box(), Color{0.3f, 0.31f, 0.34f, 1}, "metal");
    }
}

void backdrop(eng::World& w) {
    auto& cam = w.create("MainCamera");
    cam.setTag("MainCamera");
    cam.add<eng::Camera>(55.f);
    cam.setLocalPosition({-2, 40.2f, -16.5f});
    cam.setLocalEulerAngles({9, 12, 0});
    // The marksman scans the skyline: a slow sweep across the blocks and back.
    cam.add<SlowRotateCamera>().RotateValue = -6;

    // The roof the marksman lies on, its ledge across the bottom of the view.
    block(w, "Roof", {0, 37.5f, -22}, {40, 1, 16}, {0.62f, 0.60f, 0.58f, 1}, "concrete", 0.25f);
    block(w, "Ledge", {0, 38.4f, -14.3f}, {40, 0.8f, 0.6f}, {0.72f, 0.70f, 0.66f, 1}, "concrete",
          0.5f);
    auto& tank = w.create("WaterTank");
    tank.setLocalPosition({12.5f, 41.5f, -18});
    tank.add<eng::MeshRenderer>(eng::Mesh::cylinder(1.6f, 3.2f), Color{0.50f, 0.38f, 0.30f, 1},
                                "wood");
    for (float x : {10.8f, 13.2f})
        block(w, "TankLeg", {x + 1.7f, 39.1f, -18}, {0.25f, 2.2f, 0.25f}, {0.3f, 0.3f, 0.32f, 1},
              "metal");

    // The streets far below and the blocks between them, laid out on a grid with heights
    // that rise away from the roof so the skyline reads in layers.
    block(w, "Street", {0, -0.5f, 60}, {400, 1, 400}, {0.55f, 0.55f, 0.56f, 1}, "asphalt", 0.1f);
    const Color colors[] = {{0.86f, 0.80f, 0.72f, 1},
                            {0.78f, 0.66f, 0.58f, 1},
                            {0.90f, 0.88f, 0.84f, 1},
                            {0.70f, 0.76f, 0.84f, 1},
                            {0.84f, 0.70f, 0.60f, 1}};
    const char* textures[] = {"window", "brick", "window", "window", "plaster"};
    unsigned seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    int n = 0;
    for (int row = 0; row < 5; ++row) {
        for (int col = -3; col <= 3; ++col, ++n) {
            const float z = 6 + row * 26.f;
            const float x = col * 24.f + (row % 2) * 8.f;
            const float width = 13 + next() * 6;
            const float depth = 12 + next() * 6;
            const float height = 12 + row * 7.f + next() * 14;
            block(w, "Block", {x, height / 2, z}, {width, height, depth}, colors[n % 5],
                  textures[n % 5], 0.25f);
            block(w, "BlockRoof", {x, height + 0.3f, z}, {width + 0.6f, 0.6f, depth + 0.6f},
                  {0.45f, 0.45f, 0.48f, 1}, "concrete", 0.5f);
            // The nearest roofs hide below the ledge; the second row is the first in view.
            if (row == 1 && (col == 0 || col == 1))
                ventilator(w, {x - width * 0.25f, height + 0.6f + 1.08f, z - depth * 0.3f});
        }
    }
}

// --- interface pieces ---

// A full-screen page that dims what is beneath it and catches every tap meant for it.
eng::Object& overlay(eng::World& w, eng::Object& canvas, const std::string& name) {
    auto& page = eng::ui::image(w, canvas, name, Anchors::stretch(), {0, 0}, {0, 0}, parts::kScrim);
    return page.object();
}

eng::Label& heading(eng::World& w, eng::Object& card, const std::string& text, float y) {
    auto& l = eng::ui::label(w, card, "Heading", Anchors::top(), {0, y}, {640, 64}, text,
                             parts::kHeadingType, parts::kGold);
    l.setBold(true);
    return l;
}

eng::Label& caption(eng::World& w, eng::Object& parent, const std::string& name,
                    const std::string& text, Vec2 at, float width = 300) {
    auto& l = eng::ui::label(w, parent, name, Anchors::center(), at, {width, 48}, text,
                             parts::kBodyType, parts::kMuted);
    l.setAlignment(eng::TextAlignment::Left);
    l.setBold(true);
    return l;
}

// A button whose base is light, so its tint can show it chosen or not; dark caption. The
// tinted picture is the button's face.
eng::Image& choiceButton(eng::World& w, eng::Object& parent, eng::Behaviour& target,
                         const std::string& op, const std::string& text, Vec2 at, Color tint) {
    eng::Object& o = parts::soundButton(w, parent, Anchors::center(), at,
                                        {150, parts::kThumbHeight}, tint, target, op, text);
    parts::captionOf(o).setColor(kInk);
    return *parts::faceOf(o).get<eng::Image>();
}

// A round switch: the picture is the state, the behaviour swaps it. As with every button, the
// object named after the operation takes the presses and its face is what grows in.
eng::Image& switchButton(eng::World& w, eng::Object& parent, eng::Behaviour& target,
                         const std::string& op, Vec2 at) {
    const float side = parts::kThumbHeight;
    auto& hit =
        eng::ui::image(w, parent, op, Anchors::center(), at, {side, side}, Color{1, 1, 1, 0});
    auto& face = eng::ui::image(w, hit.object(), "Face", Anchors::stretch(), {0, 0}, {0, 0},
                                parts::kGreen, kOnPicture);
    face.object().add<eng::Shadow>(Color{0, 0, 0, 0.45f}, Vec2{0, -4});
    auto& button = hit.object().add<eng::Button>();
    button.onClick().add(target, op);
    button.setTargetGraphic(&face);
    return face;
}

eng::Object& menuPanel(eng::World& w, eng::Object& canvas, Menu& menu) {
    auto& panel = eng::ui::element(w, canvas, "MenuPanel", Anchors::stretch(), {0, 0}, {0, 0});
    // A dark band on the left keeps the buttons readable over the bright city.
    eng::ui::image(w, panel, "Band", Anchors::leftStrip(), {310, 0}, {620, 0},
                   Color{0.04f, 0.05f, 0.08f, 0.80f});
    eng::ui::image(w, panel, "BandEdge", Anchors::leftStrip(), {621, 0}, {4, 0}, parts::kGold);

    auto& title = eng::ui::label(w, panel, "Title", Anchors::topLeft(), {310, -120}, {600, 120},
                                 "LAST SHOT", parts::kTitleType, parts::kGold);
    title.setBold(true);
    // One line at every size: the name fills the band, and rounding at small sizes would
    // otherwise break it in two.
    title.setWrap(false);
    title.object().add<eng::Shadow>(Color{0, 0, 0, 0.7f}, Vec2{0, -5});
    auto& tagline = eng::ui::label(w, panel, "Tagline", Anchors::topLeft(), {310, -196}, {600, 40},
                                   "ONE CITY.  ONE RIFLE.  NO SECOND CHANCE.", parts::kCaptionType,
                                   parts::kMuted);
    tagline.setBold(true);
    tagline.setWrap(false);

    auto button = [&](const std::string& op, const std::string& text, Vec2 at, Vec2 size,
                      Color color) -> eng::Object& {
        return parts::soundButton(w, panel, Anchors::left(), at, size, color, menu, op, text);
    };
    const float h = parts::kThumbHeight;
    eng::Object& play = button("GotoWeaponSel", "PLAY", {310, 70}, {514, h}, parts::kGreen);
    eng::Object& store = button("ShowStore", "STORE", {178, -50}, {250, h}, parts::kBlue);
    eng::Object& settings = button("ShowSettings", "SETTINGS", {442, -50}, {250, h}, parts::kBlue);
    eng::Object& story = button("ShowStory", "STORY", {178, -166}, {250, h}, parts::kGrey);
    eng::Object& more = button("mGames", "MORE GAMES", {442, -166}, {250, h}, parts::kGrey);
    for (eng::Object* b : {&store, &settings, &story, &more})
        parts::captionOf(*b).setFontSize(parts::kCaptionType + 4);
    eng::Object& quit = parts::soundButton(w, panel, Anchors::topRight(), {-110, -66}, {170, h},
                                           parts::kRed, menu, "ShowExitpage", "EXIT");
    parts::captionOf(quit).setFontSize(parts::kCaptionType + 6);

    // The faces slide in; the buttons take presses at their places all the while.
    auto& t = panel.add<Trackstweener>();
    t.movefrom_obj = {&title.object(), &tagline.object()};
    t.fromLeft_obj = {&parts::faceOf(play), &parts::faceOf(store), &parts::faceOf(settings),
                      &parts::faceOf(story), &parts::faceOf(more)};
    t.fromRight_obj = {&parts::faceOf(quit)};
    return panel;
}

eng::Object& storyPage(eng::World& w, eng::Object& canvas, Menu& menu) {
    eng::Object& page = overlay(w, canvas, "StoryPannel");
    // A tap anywhere on the story shows the rest of its text at once; the next tap goes on.
    auto& skip = page.add<eng::Button>();
    skip.onClick().add(menu, "StoryTap");
    skip.setTints({kWhite, kWhite, kWhite});
    eng::Object& board = parts::card(w, page, "StoryBoard", {0, 0}, {900, 560});
    heading(w, board, "THE STORY", -56);
    eng::ui::image(w, board, "Rule", Anchors::top(), {0, -96}, {780, 3}, parts::kGrey);
    auto& text = eng::ui::label(w, board, "StoryText", Anchors::top(), {0, -280}, {800, 340},
                                kStory, parts::kBodyType, kWhite);
    // Top-left, so the lines stay put while the text types itself out.
    text.setAlignment(eng::TextAlignment::TopLeft);
    text.object().add<autotypetext>();
    parts::soundButton(w, board, Anchors::bottom(), {0, 66}, {260, parts::kThumbHeight},
                       parts::kGreen, menu, "StoryNext", "NEXT");
    menu.StoryBoard = &board;
    menu.StoryTexts = {&text.object()};
    page.setActive(false);
    return page;
}

// The game's own privacy page, shown by the privacy button when no privacy link is configured.
eng::Object& privacyPage(eng::World& w, eng::Object& parent, Settings& settings) {
    eng::Object& page = overlay(w, parent, "PrivacyPage");
    eng::Object& board = parts::card(w, page, "PrivacyBoard", {0, 20}, {860, 500});
    heading(w, board, "PRIVACY", -56);
    eng::ui::image(w, board, "Rule", Anchors::top(), {0, -96}, {760, 3}, parts::kGrey);
    auto& text = eng::ui::label(w, board, "PrivacyText", Anchors::top(), {0, -250}, {760, 280},
                                kPrivacy, parts::kBodyType, kWhite);
    text.setAlignment(eng::TextAlignment::TopLeft);
    eng::Object& close =
        parts::soundButton(w, page, Anchors::center(), {0, -180}, {260, parts::kThumbHeight},
                           parts::kGreen, settings, "HidePrivacy", "CLOSE");
    auto& grow = page.add<UIScaleEffect>();
    grow.ScaleObjs = {&board, &parts::faceOf(close)};
    page.setActive(false);
    return page;
}

eng::Object& settingsPanel(eng::World& w, eng::Object& canvas) {
    eng::Object& page = overlay(w, canvas, "SettingsPannel");
    auto& settings = page.add<Settings>();
    eng::Object& board = parts::card(w, page, "SettingsBoard", {0, 0}, {760, 620});
    heading(w, board, "SETTINGS", -56);
    eng::ui::image(w, board, "Rule", Anchors::top(), {0, -96}, {660, 3}, parts::kGrey);

    // The controls sit on the page over the board rather than in it: the board grows in, and
    // a control inside it would take no press until it had grown.
    // Sound and music share a row, so every row can be a thumb's height.
    caption(w, board, "SoundCaption", "SOUND", {-250, 140}, 150);
    settings.SoundButton = &switchButton(w, page, settings, "ToggleSound", {-115, 140});
    caption(w, board, "MusicCaption", "MUSIC", {95, 140}, 150);
    settings.MusicButton = &switchButton(w, page, settings, "ToggleMusic", {235, 140});
    settings.SoundSprites = {kOnPicture, kOffPicture};
    settings.MusicSprites = {kOnPicture, kOffPicture};

    caption(w, board, "GraphicsCaption", "GRAPHICS", {-160, 20});
    const bool high = w.renderSettings().highQuality;
    settings.Low =
        &choiceButton(w, page, settings, "Loww", "LOW", {120, 20}, high ? kNotChosen : kWhite);
    settings.High =
        &choiceButton(w, page, settings, "Highh", "HIGH", {285, 20}, high ? kWhite : kNotChosen);

    // How fast the view turns and whether it is inverted.
    eng::Object& look = buildLookSettings(w, page, {0, -105});

    const eng::Vec2 bottomRow{0, -235};
    eng::Object& privacy = parts::soundButton(
        w, page, Anchors::center(), bottomRow + eng::Vec2(-150, 0), {320, parts::kThumbHeight},
        parts::kGrey, settings, "Privacy", "PRIVACY POLICY");
    parts::captionOf(privacy).setFontSize(parts::kCaptionType + 2);
    eng::Object& close =
        parts::soundButton(w, page, Anchors::center(), bottomRow + eng::Vec2(170, 0),
                           {260, parts::kThumbHeight}, parts::kGreen, settings, "Close", "CLOSE");
    settings.PrivacyPage = &privacyPage(w, page, settings);

    auto& grow = page.add<UIScaleEffect>();
    grow.ScaleObjs = {&board,
                      &settings.SoundButton->object(),
                      &settings.MusicButton->object(),
                      &settings.Low->object(),
                      &settings.High->object(),
                      &parts::faceOf(privacy),
                      &parts::faceOf(close),
                      &look};
    page.setActive(false);
    return page;
}

eng::Object& storePanel(eng::World& w, eng::Object& canvas, eng::Object& menuPanel) {
    eng::Object& page = overlay(w, canvas, "StorePanel");
    auto& store = page.add<Store>();
    eng::Object& board = parts::card(w, page, "StoreBoard", {0, 50}, {720, 500});
    heading(w, board, "STORE", -56);
    eng::ui::image(w, board, "Rule", Anchors::top(), {0, -96}, {620, 3}, parts::kGrey);
    eng::ui::label(w, board, "CashCaption", Anchors::top(), {0, -140}, {600, 44}, "YOUR MONEY",
                   parts::kCaptionType, parts::kMuted)
        .setBold(true);
    eng::ui::image(w, board, "Coin", Anchors::top(), {-120, -215}, {76, 76}, parts::kGold,
                   "circle");
    auto& cash = eng::ui::label(w, board, "cashText", Anchors::top(), {96, -215}, {320, 96}, "0",
                                parts::kTitleType, kWhite);
    cash.setAlignment(eng::TextAlignment::Left);
    cash.setBold(true);
    // Nothing is sold here: the panel says plainly how coins are earned, and offers coins for
    // a rewarded video.
    auto& earn = eng::ui::label(w, board, "EarnText", Anchors::bottom(), {0, 175}, {640, 90}, "",
                                parts::kCaptionType, parts::kMuted);
    eng::Object& video = parts::soundButton(
        w, board, Anchors::bottom(), {0, 68}, {420, parts::kThumbHeight}, parts::kBlue, store,
        "VideoForCoins", "WATCH A VIDEO: +" + std::to_string(Store::kVideoCoins));
    // Above the advert banner's band at the bottom centre.
    eng::Object& close =
        parts::soundButton(w, page, Anchors::bottom(), {0, parts::kBannerBand + 56},
                           {260, parts::kThumbHeight}, parts::kGreen, store, "Close", "CLOSE");
    store.Menupanel = &menuPanel;
    store.cashText = &cash;
    store.EarnText = &earn;
    store.VideoButton = &video;
    const std::vector<int>& rewards = levelRewards();
    const std::vector<int>& bonuses = levelBonuses();
    for (std::size_t i = 0; i < rewards.size() && i < bonuses.size(); ++i)
        store.MissionPay.push_back(rewards[i] + bonuses[i]);

    auto& t = page.add<Trackstweener1>();
    t.movefrom_obj = {&board};
    t.fromDown_obj = {&parts::faceOf(close)};
    page.setActive(false);
    return page;
}

eng::Object& exitPage(eng::World& w, eng::Object& canvas, Menu& menu) {
    eng::Object& page = overlay(w, canvas, "ExitPage");
    eng::Object& board = parts::card(w, page, "ExitBoard", {0, 0}, {640, 300});
    heading(w, board, "LEAVE THE GAME?", -60);
    eng::ui::label(w, board, "Question", Anchors::top(), {0, -118}, {560, 44},
                   "Your money and weapons are kept.", parts::kCaptionType, parts::kMuted);
    // The answers sit on the page itself, so they are reached as "ExitPage/Yes" and
    // "ExitPage/No"; their faces grow in with the board.
    auto answer = [&](const char* name, const char* text, Vec2 at, Color color,
                      bool quit) -> eng::Object& {
        eng::Object& b =
            parts::soundButton(w, page, Anchors::center(), at, {240, parts::kThumbHeight}, color,
                               menu, "Exit", text, eng::Value(quit));
        b.setName(name);
        return b;
    };
    eng::Object& yes = answer("Yes", "QUIT", {-135, -50}, parts::kRed, true);
    eng::Object& no = answer("No", "STAY", {135, -50}, parts::kGreen, false);
    auto& grow = page.add<UIScaleEffect>();
    grow.ScaleObjs = {&board, &parts::faceOf(yes), &parts::faceOf(no)};
    page.setActive(false);
    return page;
}

} // namespace

void buildMenu(eng::SceneBuild& build) {
    eng::World* world = &build.world();
    // In slices, so the loading page's bar has something to show.
    build.slice([world] { backdrop(*world); });
    build.slice([world] {
        eng::World& w = *world;
        parts::audioManager(w);
        auto& canvas = eng::ui::canvas(w, "Canvas");
        auto& menu = w.create("Menu").add<Menu>();
        eng::Object& panel = menuPanel(w, canvas, menu);
        // Shown by the menu once it has started, so its entrance plays in front of the player.
        panel.setActive(false);
        menu.MenuPanel = &panel;
        menu.StoryPannel = &storyPage(w, canvas, menu);
        menu.SettingsPannel = &settingsPanel(w, canvas);
        menu.StorePanel = &storePanel(w, canvas, panel);
        menu.ExitPage = &exitPage(w, canvas, menu);
        menu.LoadingPage = &parts::loadingPage(w, canvas);
        // Back closes the topmost panel; on the menu itself it asks whether to leave.
        parts::backKey(w)
            .then("PrivacyPage", "PrivacyPage/HidePrivacy")
            .then("SettingsPannel", "SettingsPannel/Close")
            .then("StorePanel", "StorePanel/Close")
            .then("StoryPannel", "StoryPannel/StoryBoard/StoryNext")
            .then("ExitPage", "ExitPage/No")
            .then("MenuPanel", "MenuPanel/ShowExitpage");
    });
}

} // namespace scenes
