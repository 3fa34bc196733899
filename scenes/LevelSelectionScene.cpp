#include "LevelSelectionScene.h"

#include "BackKey.h"
#include "ScreenParts.h"
#include "ThemeCards.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Shadow.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "flow/GameAudio.h"
#include "flow/SceneFlow.h"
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

eng::Object& button(eng::World& w, eng::Object& parent, const std::string& name, Anchors anchors,
                    Vec2 offset, Vec2 size, Color color, LevelSelection& screen,
                    const std::string& op, const std::string& caption, eng::Value arg = {}) {
    eng::Object& o = parts::soundButton(w, parent, anchors, offset, size, color, screen, op,
                                        caption, std::move(arg));
    o.setName(name);
    return o;
}

struct LevelParts {
    eng::Object* face = nullptr;
    eng::Object* highlight = nullptr;
};

// "Level (n)": a clear hit area that takes taps from the first frame, with its face (the
// locked look, and the open look above it) and its highlight ring as children. The face and
// the ring grow in when the set is shown.
LevelParts levelButton(eng::World& w, eng::Object& set, int level, float x) {
    auto& hit = eng::ui::image(w, set, "Level (" + std::to_string(level) + ")", Anchors::center(),
                               {x, 0}, {168, 168}, Color{1, 1, 1, 0});
    eng::Object& o = hit.object();
    o.add<ButtonSound>().sound = flow::sounds::click;
    auto& lb = o.add<LevelButton>();
    lb.ThemeToLoad = flow::themeOfLevel(level);

    auto& faceImage =
        eng::ui::image(w, o, "Face", Anchors::stretch(), {0, 0}, {0, 0}, kLockedColor);
    faceImage.setRounded(true);
    eng::Object& face = faceImage.object();
    face.add<eng::Shadow>(Color{0, 0, 0, 0.5f}, Vec2{0, -6});

    auto& lockIcon = eng::ui::element(w, face, "LockIcon", Anchors::center(), {0, -46}, {40, 40});
    eng::ui::image(w, lockIcon, "Shackle", Anchors::center(), {0, 8}, {26, 28}, parts::kGrey,
                   "ring")
        .setRaycastTarget(false);
    eng::ui::image(w, lockIcon, "Body", Anchors::center(), {0, -6}, {32, 22}, parts::kGrey)
        .setRaycastTarget(false);

    auto& open =
        eng::ui::image(w, face, "unlockBtn", Anchors::stretch(), {0, 0}, {0, 0}, kOpenColor);
    open.setRounded(true);
    open.setRaycastTarget(false);
    eng::ui::label(w, open.object(), "Caption", Anchors::bottom(), {0, 30}, {160, 30}, "PLAY", 22,
                   {1, 1, 1, 0.85f})
        .setBold(true);
    open.object().setActive(false);

    auto& number = eng::ui::label(w, face, "LevelText", Anchors::center(), {0, 12}, {160, 90},
                                  std::to_string(level), 64);
    number.setBold(true);
    lb.LevelText = &number;
    lb.unlockBtn = &open.object();

    // The highlight: a gold frame round the button and a "NEXT" tab on its top edge. It is a
    // child of the button itself, where the play button looks for it.
    auto& frame = eng::ui::element(w, o, "ActiveBtn", Anchors::center(), {0, 0}, {184, 184});
    frame.setTag("ActiveBtn");
    const Vec2 bars[4][2] = {
        {{0, 89}, {184, 6}}, {{0, -89}, {184, 6}}, {{-89, 0}, {6, 184}}, {{89, 0}, {6, 184}}};
    for (int i = 0; i < 4; ++i)
        eng::ui::image(w, frame, "Edge" + std::to_string(i + 1), Anchors::center(), bars[i][0],
                       bars[i][1], parts::kGold)
            .setRaycastTarget(false);
    // Square, and standing on the top edge so the two read as one piece.
    auto& tab =
        eng::ui::image(w, frame, "NextTab", Anchors::center(), {0, 104}, {96, 30}, parts::kGold);
    tab.setRaycastTarget(false);
    eng::ui::label(w, tab.object(), "Text", Anchors::stretch(), {0, 0}, {0, 0}, "NEXT", 20,
                   parts::kPageColor)
        .setBold(true);
    lb.ActiveBtn = &frame;
    return {&face, &frame};
}

} // namespace

void buildLevelSelection(eng::SceneBuild& build) {
    eng::World& w = build.world();
    parts::camera(w);
    parts::audioManager(w);

    auto& canvas = eng::ui::canvas(w, "Canvas");
    eng::ui::image(w, canvas, "Background", Anchors::stretch(), {0, 0}, {0, 0}, parts::kPageColor);

    auto& screen = w.create("LevelSelection").add<LevelSelection>();

    auto& panel = eng::ui::element(w, canvas, "LevelSelPanel", Anchors::stretch(), {0, 0}, {0, 0});
    auto& title = eng::ui::label(w, panel, "Title", Anchors::top(), {0, -64}, {900, 80},
                                 "SELECT MISSION", 56, parts::kGold);
    title.setBold(true);
    title.object().add<eng::Shadow>(Color{0, 0, 0, 0.6f}, Vec2{0, -4});

    auto& sets = eng::ui::element(w, panel, "LevelSets", Anchors::center(), {0, 10}, {1000, 300});
    for (int s = 0; s < kSets; ++s) {
        auto& set = eng::ui::element(w, sets, "LevelSet" + std::to_string(s + 1), Anchors::center(),
                                     {0, 0}, {1000, 300});
        const int first = s * kLevelsPerSet + 1;
        // The place the set is played in, painted behind its buttons.
        themeCard(w, set, flow::themeOfLevel(first));
        auto& setTitle =
            eng::ui::label(w, set, "SetTitle", Anchors::top(), {0, -10}, {800, 44},
                           "OPERATION " + std::to_string(s + 1) + "  \u00b7  MISSIONS " +
                               std::to_string(first) + "\u2013" + std::to_string(first + 4),
                           30, Color{1, 1, 1, 0.95f});
        setTitle.setBold(true);
        setTitle.object().add<eng::Shadow>(Color{0, 0, 0, 0.8f}, Vec2{0, -3});
        // The buttons' faces, and their highlight rings with them, grow in one after another
        // whenever their set is shown; the buttons take taps at their places all the while.
        auto& faces = set.add<UIScaleEffect>();
        faces.UseDealy = true;
        auto& rings = set.add<UIScaleEffect>();
        rings.UseDealy = true;
        for (int i = 0; i < kLevelsPerSet; ++i) {
            LevelParts parts = levelButton(w, set, first + i, -384.f + 192.f * float(i));
            faces.ScaleObjs.emplace_back(parts.face);
            rings.ScaleObjs.emplace_back(parts.highlight);
        }
        screen.LevelSets.emplace_back(&set);
        // The scene's own choice is the first set; the screen opens on the newest level's.
        set.setActive(s == 0);
    }
    screen.ShowNewestSet = true;
    screen.PrevSetBtn = &button(w, panel, "PrevSet", Anchors::center(), {-560, 10}, {84, 140},
                                parts::kPanelColor, screen, "ChangeSet", "<", eng::Value(-1));
    screen.NextSetBtn = &button(w, panel, "NextSet", Anchors::center(), {560, 10}, {84, 140},
                                parts::kPanelColor, screen, "ChangeSet", ">", eng::Value(1));

    button(w, panel, "Back", Anchors::bottomLeft(), {150, 70}, {220, parts::kThumbHeight},
           parts::kGrey, screen, "Back", "BACK");
    // Above the advert banner's band at the bottom centre.
    button(w, panel, "GotoLevel", Anchors::bottom(), {0, parts::kBannerBand + 62},
           {320, parts::kThumbHeight}, parts::kGreen, screen, "GotoLevel", "PLAY");
    auto& message = eng::ui::label(w, panel, "MessageText", Anchors::bottom(), {0, 196}, {1000, 48},
                                   "", 30, parts::kRed);
    message.setBold(true);
    message.object().setActive(false);
    screen.MessageText = &message;

    screen.LevelSelPanel = &panel;
    auto& mode = eng::ui::element(w, canvas, "ModeSelection", Anchors::stretch(), {0, 0}, {0, 0});
    mode.setActive(false);
    screen.ModeSelection = &mode;
    auto& env = eng::ui::element(w, canvas, "EnvironmentSel", Anchors::stretch(), {0, 0}, {0, 0});
    env.setActive(false);
    screen.EnvironmentSel = &env;
    screen.LoadingPage = &parts::loadingPage(w, canvas);
    // Back goes back to the weapon shop.
    parts::backKey(w).then("LevelSelPanel", "LevelSelPanel/Back");
}

} // namespace scenes
