// Input latency of the look drag in frames: from the frame whose input holds a touch move on
// the right half to the first frame in which the player's view has turned. The goal is 0 (the
// turn shows in the frame that read the touch). The player is built as the mission scenes
// build it: the kit's player, then the input bridge, then the on-screen controls. Also times
// a frame of the whole input path with two fingers down.
#include "controls/InputControl.h"
#include "controls/TouchDragControll.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"
#include "mission/GameManager.h"
#include "physics/PhysicsWorld.h"
#include "scenes/MissionControls.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

struct Scene {
    eng::World w;
    kits::FpsPlayer* fps = nullptr;

    // kitFirst: the kit's player steps before the bridge and the drag (as FpsPlayer::create
    // makes it); otherwise the input writers are added first and the kit steps after them.
    explicit Scene(bool kitFirst = true) {
        physics::PhysicsWorld::of(w);
        InputControl* b = nullptr;
        if (kitFirst) {
            fps = &kits::FpsPlayer::create(w, {0, 0, 0});
            b = &fps->object().add<InputControl>();
        } else {
            auto& o = w.create("Player");
            o.setTag("Player");
            b = &o.add<InputControl>();
            o.add<TouchDragControll>();
            fps = &o.add<kits::FpsPlayer>();
        }
        auto& bridge = *b;
        auto& gm = w.create("GameManager").add<GameManager>();
        auto& canvas = eng::ui::canvas(w, "CanvasMain", 1);
        auto& hud = eng::ui::element(w, canvas, "HUD", eng::Anchors::stretch(), {0, 0}, {0, 0});
        scenes::buildMissionControls(w, hud, bridge, gm);
        w.advance(1.f / 60);
        w.setTimeScale(1.f);
    }
    template <class F>
    void frame(F&& events) {
        w.input().beginFrame();
        events();
        w.advance(1.f / 60);
    }
    void finger(int id, eng::Vec2 p, bool first) {
        if (first) {
            w.input().touchDown(id, p);
            w.ui().pointerDown(id, p);
        } else {
            w.input().touchMove(id, p);
            w.ui().pointerMove(id, p);
        }
    }
};

void BM_LookDragLatencyFrames(benchmark::State& state) {
    double frames = 0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Scene>(state.range(0) != 0);
        s->frame([&] { s->finger(1, {900, 300}, true); });
        s->frame([] {});
        const float yaw0 = s->fps->yaw();
        state.ResumeTiming();
        int latency = -1;
        s->frame([&] { s->finger(1, {940, 300}, false); }); // frame 0: the move is read here
        for (int f = 0; f < 10; ++f) {
            if (std::abs(std::remainder(s->fps->yaw() - yaw0, 360.f)) > 1e-4f) {
                latency = f;
                break;
            }
            s->frame([] {});
        }
        state.PauseTiming();
        frames += latency;
        ++runs;
        s.reset();
        state.ResumeTiming();
    }
    state.counters["latency_frames"] = runs ? frames / double(runs) : -1;
}
// Arg 1: the player as FpsPlayer::create builds it; arg 0: the kit's player added after the
// input writers.
BENCHMARK(BM_LookDragLatencyFrames)->Arg(1)->Arg(0)->Iterations(20);

void BM_InputFrameTwoFingers(benchmark::State& state) {
    Scene s;
    const eng::Vec2 stick = *s.w.ui().screenCenterOf(*s.w.find("JoyStick"));
    s.frame([&] {
        s.finger(1, stick, true);
        s.finger(2, {900, 300}, true);
    });
    int i = 0;
    for (auto _ : state) {
        ++i;
        s.frame([&] {
            s.finger(1, stick + eng::Vec2(0, float(i % 80)), false);
            s.finger(2, {900.f + float(i % 200), 300}, false);
        });
    }
}
BENCHMARK(BM_InputFrameTwoFingers);

} // namespace

BENCHMARK_MAIN();
