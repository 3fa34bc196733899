#include "LoadingScene.h"

#include "ScreenParts.h"

#include "controls/FPSHUD.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "frontend/Loading.h"

namespace scenes {

using eng::Anchors;

void buildLoading(eng::SceneBuild& build) {
    eng::World& w = build.world();
    parts::camera(w);
    // The first scene of a run, so the audio manager usually starts here.
    parts::audioManager(w);
    // The advert manager of the run: the banner is asked for once, from the first frame.
    parts::adverts(w);
    // The frame-rate readout of the run, in the bottom-left corner below the move stick, shown
    // from the start; its key (F3) hides and shows it on a desktop.
    auto& fps = eng::ui::canvas(w, "FPSHUD", 100);
    auto& fpsText = eng::ui::label(w, fps, "Text", Anchors::bottomLeft(), {80, 18}, {150, 30}, "",
                                   20, parts::kMuted);
    fpsText.setAlignment(eng::TextAlignment::Left);
    fps.add<FPSHUD>().logTimeScale = false;

    auto& canvas = eng::ui::canvas(w, "Canvas");
    // The camera clears to the page color, so the page has no full-screen image of its own:
    // each frame of this screen should cost as little as it can.
    eng::Object& p = eng::ui::element(w, canvas, "Background", Anchors::stretch(), {0, 0}, {0, 0});
    auto& title = eng::ui::label(w, p, "Title", Anchors::center(), {0, 120}, {1000, 110},
                                 "LAST SHOT", 96, parts::kGold);
    title.setBold(true);
    eng::ui::label(w, p, "Subtitle", Anchors::center(), {0, 40}, {1000, 44}, "Loading", 32,
                   parts::kMuted);

    auto& frame = eng::ui::image(w, p, "ProgressBar", Anchors::center(), {0, -40}, {720, 30},
                                 {0.20f, 0.23f, 0.30f, 1});
    frame.setRounded(true);
    auto& bar = eng::ui::image(w, frame.object(), "LoadingBar", Anchors::stretch(), {0, 0},
                               {-8, -8}, parts::kGreen);
    bar.setFill(eng::FillMethod::Horizontal, eng::FillOrigin::Left, 0.f);

    eng::ui::label(w, p, "Tip", Anchors::bottom(), {0, 70}, {1100, 36},
                   "Tip: a civilian's death ends the mission. Check your target before you fire.",
                   24, parts::kMuted);

    auto& loading = w.create("Loading").add<Loading>();
    loading.LoadingBar = &bar;
}

} // namespace scenes
