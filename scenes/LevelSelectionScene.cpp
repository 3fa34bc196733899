#include "LevelSelectionScene.h"

#include "ScreenParts.h"
#include "WidgetBuild.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Shadow.h"
#include "engine/World.h"
#include "flow/GameAudio.h"
#include "frontend/LevelButton.h"
#include "frontend/LevelSelection.h"
#include "results/ButtonSound.h"
#include "results/UIScaleEffect.h"

#include <string>

namespace scenes {

using eng::Anchors;
using eng::Color;
using eng::Vec2;

namespace {

constexpr int kSets = 8;
constexpr int kLevelsPerSet = 5;

const Color kLockedColor{0.20f, 0.23f, 0.30f, 1};
const Color kOpenColor{0.20f, 0.45f, 0.78f, 1};

// The theme scene of a mission: missions 1 to 5 play in theme 1, 6 to 10 in theme 2, ...
int themeOfLevel(int level) {
    return (level - 1) / kLevelsPerSet + 1;
}

eng::Object& button(eng::World& w, eng::Object& parent, const std::string& name, Anchors anchors,
                    Vec2 offset, Vec2 size, Color color, LevelSelection& screen,
                    const std::string& op, const std::string& caption, eng::Value arg = {}) {
    auto& img = widgets::image(w, parent, name, anchors, offset, size, color);
    img.setRounded(true);
    eng::Object& o = img.object();
    o.add<eng::Button>().onClick().add(screen, op, std::move(arg));
    o.add<eng::Shadow>(Color{0, 0, 0, 0.45f}, Vec2{0, -5});
    o.add<ButtonSound>().sound = flow::sounds::click;
    widgets::label(w, o, "Text", Anchors::stretch(), {0, 0}, {0, 0}, caption, size.y * 0.4f)
        .setBold(true);
    return o;
}

// "Level (n)": locked look underneath, the open look and the highlight ring above it.
eng::Object& levelButton(eng::World& w, eng::Object& set, int level, float x) {
    auto& img = widgets::image(w, set, "Level (" + std::to_string(level) + ")", Anchors::center(),
                               {x, 0}, {168, 168}, kLockedColor);
    img.setRounded(true);
    eng::Object& o = img.object();
    o.add<eng::Shadow>(Color{0, 0, 0, 0.5f}, Vec2{0, -6});
    o.add<ButtonSound>().sound = flow::sounds::click;
    auto& lb = o.add<LevelButton>();
    lb.ThemeToLoad = themeOfLevel(level);

    auto& lockIcon = widgets::element(w, o, "LockIcon", Anchors::center(), {0, -46}, {40, 40});
    widgets::image(w, lockIcon, "Shackle", Anchors::center(), {0, 8}, {26, 28}, parts::kGrey,
                   "ring")
        .setRaycastTarget(false);
    widgets::image(w, lockIcon, "Body", Anchors::center(), {0, -6}, {32, 22}, parts::kGrey)
        .setRaycastTarget(false);

    auto& open = widgets::image(w, o, "unlockBtn", Anchors::stretch(), {0, 0}, {0, 0}, kOpenColor);
    open.setRounded(true);
    open.setRaycastTarget(false);
    widgets::label(w, open.object(), "Caption", Anchors::bottom(), {0, 30}, {160, 30}, "PLAY", 22,
                   {1, 1, 1, 0.85f})
        .setBold(true);
    open.object().setActive(false);

    auto& number = widgets::label(w, o, "LevelText", Anchors::center(), {0, 12}, {160, 90},
                                  std::to_string(level), 64);
    number.setBold(true);
    lb.LevelText = &number;
    lb.unlockBtn = &open.object();

    // The highlight: a gold frame round the button and a "NEXT" tab above it.
    auto& frame = widgets::element(w, o, "ActiveBtn", Anchors::center(), {0, 0}, {184, 184});
    frame.setTag("ActiveBtn");
    const Vec2 bars[4][2] = {
        {{0, 89}, {184, 6}}, {{0, -89}, {184, 6}}, {{-89, 0}, {6, 184}}, {{89, 0}, {6, 184}}};
    for (int i = 0; i < 4; ++i)
        widgets::image(w, frame, "Edge" + std::to_string(i + 1), Anchors::center(), bars[i][0],
                       bars[i][1], parts::kGold)
            .setRaycastTarget(false);
    auto& tab =
        widgets::image(w, frame, "NextTab", Anchors::center(), {0, 104}, {96, 30}, parts::kGold);
    tab.setRounded(true);
    tab.setRaycastTarget(false);
    widgets::label(w, tab.object(), "Text", Anchors::stretch(), {0, 0}, {0, 0}, "NEXT", 20,
                   parts::kPageColor)
        .setBold(true);
    lb.ActiveBtn = &frame;
    return o;
}

} // namespace

void buildLevelSelection(eng::SceneBuild& build) {
    eng::World& w = build.world();
    parts::camera(w);
    parts::audioManager(w);

    auto& canvas = widgets::canvas(w, "Canvas");
    auto& background = widgets::image(w, canvas, "Background", Anchors::stretch(), {0, 0}, {0, 0},
                                      parts::kPageColor);
    // A lighter band behind the buttons, so the row reads as one strip.
    widgets::image(w, background.object(), "Band", Anchors::center(), {0, 10}, {1400, 330},
                   Color{0.12f, 0.15f, 0.22f, 1})
        .setRaycastTarget(false);

    auto& screen = w.create("LevelSelection").add<LevelSelection>();

    auto& panel = widgets::element(w, canvas, "LevelSelPanel", Anchors::stretch(), {0, 0}, {0, 0});
    auto& title = widgets::label(w, panel, "Title", Anchors::top(), {0, -64}, {900, 80},
                                 "SELECT MISSION", 56, parts::kGold);
    title.setBold(true);
    title.object().add<eng::Shadow>(Color{0, 0, 0, 0.6f}, Vec2{0, -4});

    auto& sets = widgets::element(w, panel, "LevelSets", Anchors::center(), {0, 10}, {1000, 300});
    for (int s = 0; s < kSets; ++s) {
        auto& set = widgets::element(w, sets, "LevelSet" + std::to_string(s + 1), Anchors::center(),
                                     {0, 0}, {1000, 300});
        const int first = s * kLevelsPerSet + 1;
        widgets::label(w, set, "SetTitle", Anchors::top(), {0, -10}, {800, 44},
                       "OPERATION " + std::to_string(s + 1) + "  \u00b7  MISSIONS " +
                           std::to_string(first) + "\u2013" + std::to_string(first + 4),
                       30, parts::kMuted)
            .setBold(true);
        for (int i = 0; i < kLevelsPerSet; ++i)
            levelButton(w, set, first + i, -384.f + 192.f * static_cast<float>(i));
        // The buttons grow in one after another whenever their set is shown.
        auto& grow = set.add<UIScaleEffect>();
        grow.AllChilds = true;
        grow.UseDealy = true;
        screen.LevelSets.emplace_back(&set);
        // The first set is on screen until the player changes set.
        set.setActive(s == 0);
    }
    button(w, panel, "PrevSet", Anchors::center(), {-560, 10}, {84, 140}, parts::kPanelColor,
           screen, "ChangeSet", "<", eng::Value(-1));
    button(w, panel, "NextSet", Anchors::center(), {560, 10}, {84, 140}, parts::kPanelColor, screen,
           "ChangeSet", ">", eng::Value(1));

    button(w, panel, "Back", Anchors::bottomLeft(), {150, 70}, {220, 84}, parts::kGrey, screen,
           "Back", "BACK");
    // Above the advert banner's band at the bottom centre.
    button(w, panel, "GotoLevel", Anchors::bottom(), {0, parts::kBannerBand + 60}, {320, 96},
           parts::kGreen, screen, "GotoLevel", "PLAY");
    auto& missing = widgets::label(w, panel, "MessageText", Anchors::bottom(), {0, 196}, {900, 48},
                                   "", 30, parts::kRed);
    missing.setBold(true);
    missing.object().setActive(false);
    screen.MessageText = &missing;

    screen.LevelSelPanel = &panel;
    auto& mode = widgets::element(w, canvas, "ModeSelection", Anchors::stretch(), {0, 0}, {0, 0});
    mode.setActive(false);
    screen.ModeSelection = &mode;
    auto& env = widgets::element(w, canvas, "EnvironmentSel", Anchors::stretch(), {0, 0}, {0, 0});
    env.setActive(false);
    screen.EnvironmentSel = &env;
    screen.LoadingPage = &parts::loadingPage(w, canvas);
}

} // namespace scenes
