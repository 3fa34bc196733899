#include "LevelFailedScene.h"

#include "BackKey.h"
#include "ScreenParts.h"

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Shadow.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "results/LevelFailed.h"
#include "results/MissionComletePage.h"
#include "results/UIScaleEffect.h"

namespace scenes {

using eng::Anchors;
using eng::Color;
using eng::TextAlignment;

void buildLevelFailed(eng::SceneBuild& build) {
    eng::World& w = build.world();
    eng::Object& p = parts::resultPage(w, {0.34f, 0.10f, 0.10f, 0.30f});

    auto& lf = w.create("LevelFailed").add<LevelFailed>();

    auto& title = eng::ui::label(w, p, "Title", Anchors::top(), {0, -110}, {1000, 110},
                                 "MISSION FAILED", 84, parts::kRed);
    title.setBold(true);
    title.object().add<eng::Shadow>(Color{0, 0, 0, 0.6f}, eng::Vec2{0, -5});
    lf.Title = &title.object();

    eng::Object& board = parts::card(w, p, "ReasonPanel", {0, 10}, {760, 230});
    auto& level = parts::missionHeader(w, board, -50, "Rule", -96, 660);
    auto& description = eng::ui::label(w, board, "Description", Anchors::top(), {0, -155},
                                       {700, 70}, "Mission failed", 44, Color{1, 1, 1, 1});
    description.setBold(true);
    lf.LevelText = &level;
    lf.Description = &description;

    eng::Object& home =
        parts::soundButton(w, p, Anchors::bottom(), {-340, parts::kButtonRowY},
                           {300, parts::kThumbHeight}, parts::kGrey, lf, "Home", "Home");
    eng::Object& retry =
        parts::soundButton(w, p, Anchors::bottom(), {0, parts::kButtonRowY},
                           {300, parts::kThumbHeight}, parts::kGreen, lf, "Retry", "Retry");
    eng::Object& more =
        parts::soundButton(w, p, Anchors::bottom(), {340, parts::kButtonRowY},
                           {300, parts::kThumbHeight}, parts::kBlue, lf, "mGames", "More Games");

    // The reason drops in and its lines pop up one by one; the buttons' faces close in around
    // it, and the buttons take presses at their places from the first frame.
    auto& arrival = p.add<MissionComletePage>();
    arrival.Title1 = &board;
    arrival.Title2 = &parts::faceOf(retry);
    arrival.Arrow1 = &parts::faceOf(home);
    arrival.Arrow2 = &parts::faceOf(more);
    auto& lines = board.add<UIScaleEffect>();
    lines.AllChilds = true;
    lines.UseDealy = true;

    lf.LoadingPage = &parts::loadingPage(w, *p.parent()); // on the canvas, over the page
    // Back leaves the result for the menu, as the home button does.
    parts::backKey(w).then("Home", "Home");
}

} // namespace scenes
