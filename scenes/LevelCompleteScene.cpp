#include "LevelCompleteScene.h"

#include "BackKey.h"
#include "Rewards.h"
#include "ScreenParts.h"

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Shadow.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "results/LevelComplete.h"
#include "results/MissionComletePage.h"

namespace scenes {

using eng::Anchors;
using eng::Color;
using eng::TextAlignment;

namespace {

// One line of the board: a caption on the left and its figure on the right.
eng::Label& row(eng::World& w, eng::Object& board, const std::string& name,
                const std::string& caption, float y, float size, Color figure) {
    auto& c = eng::ui::label(w, board, name + "Caption", Anchors::top(), {-110, y}, {340, 50},
                             caption, size, parts::kMuted);
    c.setAlignment(TextAlignment::Left);
    auto& v =
        eng::ui::label(w, board, name, Anchors::top(), {170, y}, {220, 50}, "  0", size, figure);
    v.setAlignment(TextAlignment::Right);
    v.setBold(true);
    return v;
}

} // namespace

void buildLevelComplete(eng::SceneBuild& build) {
    eng::World& w = build.world();
    eng::Object& p = parts::resultPage(w, {0.14f, 0.30f, 0.20f, 0.30f});

    auto& lc = w.create("LevelComplete").add<LevelComplete>();
    lc.LevelReward = levelRewards();
    lc.LevelBonus = levelBonuses();

    auto& title = eng::ui::label(w, p, "Title", Anchors::top(), {0, -70}, {1000, 90},
                                 "MISSION COMPLETE", 68, parts::kGold);
    title.setBold(true);
    title.object().add<eng::Shadow>(Color{0, 0, 0, 0.6f}, eng::Vec2{0, -4});

    eng::Object& board = parts::card(w, p, "ScoreBoard", {0, 10}, {640, 400});
    auto& level = parts::missionHeader(w, board, -48, "TopRule", -92, 560);

    lc.LevelText = &level;
    lc.AlienCountText =
        &row(w, board, "AlienCountText", "Enemies killed", -135, 32, Color{1, 1, 1, 1});
    lc.RewardText = &row(w, board, "RewardText", "Reward", -190, 32, Color{1, 1, 1, 1});
    lc.BonusText = &row(w, board, "BonusText", "Bonus", -245, 32, Color{1, 1, 1, 1});
    eng::ui::image(w, board, "TotalRule", Anchors::top(), {0, -288}, {560, 3}, parts::kGrey);
    lc.TotalRewardText = &row(w, board, "TotalRewardText", "Total", -335, 40, parts::kGreen);
    lc.ScoreBoard = &board;

    eng::Object& home =
        parts::soundButton(w, p, Anchors::bottom(), {-340, parts::kButtonRowY},
                           {300, parts::kThumbHeight}, parts::kGrey, lc, "Home", "Home");
    eng::Object& replay =
        parts::soundButton(w, p, Anchors::bottom(), {0, parts::kButtonRowY},
                           {300, parts::kThumbHeight}, parts::kBlue, lc, "Replay", "Replay");
    eng::Object& next =
        parts::soundButton(w, p, Anchors::bottom(), {340, parts::kButtonRowY},
                           {300, parts::kThumbHeight}, parts::kGreen, lc, "Next", "Next");

    // The title drops in while the buttons' faces close in from below and the sides; the
    // buttons take presses at their places from the first frame.
    auto& arrival = p.add<MissionComletePage>();
    arrival.Title1 = &title.object();
    arrival.Title2 = &parts::faceOf(replay);
    arrival.Arrow1 = &parts::faceOf(home);
    arrival.Arrow2 = &parts::faceOf(next);

    lc.LoadingPage = &parts::loadingPage(w, *p.parent()); // on the canvas, over the page
    // Back leaves the result for the menu, as the home button does.
    parts::backKey(w).then("Home", "Home");
}

} // namespace scenes
