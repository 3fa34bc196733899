// Costs of the interface per frame: the draw list of a busy screen (200 widgets and 50
// labels), a hit test, and a whole frame's worth with a tap in it. The goal is well under
// 2 ms per frame for all of it.
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Shadow.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Four pages of 50 buttons each (an image and a button, every fourth with a shadow), and 50
// labels on top, on a wide phone screen.
void busyScreen(eng::World& w) {
    using namespace eng;
    Object& canvas = ui::canvas(w);
    for (int p = 0; p < 4; ++p) {
        Object& page = ui::element(w, canvas, "Page" + std::to_string(p), Anchors::stretch(),
                                   {0, 0}, {-20.f * p, -20.f * p});
        for (int i = 0; i < 50; ++i) {
            Vec2 at{60.f + 120.f * float(i % 10), 60.f + 120.f * float(i / 10)};
            Button& b = ui::button(w, page, "B" + std::to_string(i), Anchors::bottomLeft(), at,
                                   {100, 100}, {}, {}, "btn");
            b.onClick().add([] {});
            if (i % 4 == 0) b.object().add<Shadow>();
        }
    }
    Object& hud = ui::element(w, canvas, "Hud", Anchors::stretch(), {0, 0}, {0, 0});
    for (int i = 0; i < 50; ++i)
        ui::label(w, hud, "L" + std::to_string(i), Anchors::topLeft(),
                  {100.f + 24.f * float(i), -40.f}, {200, 40}, "Label " + std::to_string(i), 24);
}

void BM_UiDrawList(benchmark::State& state) {
    eng::World w({.screenWidth = 2400, .screenHeight = 1080});
    busyScreen(w);
    std::vector<eng::UiDrawItem> items;
    for (auto _ : state) {
        w.ui().collectDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = double(items.size());
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest(benchmark::State& state) {
    eng::World w({.screenWidth = 2400, .screenHeight = 1080});
    busyScreen(w);
    eng::Vec2 at = w.ui().canvasToScreen({640, 300});
    for (auto _ : state)
        benchmark::DoNotOptimize(w.ui().hitTest(at));
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

// A frame with a tap in it: down, a move, the up and its click (each a hit test), then the
// draw list.
void BM_UiFrameWithATap(benchmark::State& state) {
    eng::World w({.screenWidth = 2400, .screenHeight = 1080});
    busyScreen(w);
    std::vector<eng::UiDrawItem> items;
    eng::Vec2 at = w.ui().canvasToScreen({640, 300});
    for (auto _ : state) {
        w.ui().pointerDown(0, at);
        w.ui().pointerMove(0, at + eng::Vec2(2, 1));
        w.ui().pointerUp(0, at + eng::Vec2(2, 1));
        w.ui().collectDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_UiFrameWithATap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
