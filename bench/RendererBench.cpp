// Frame cost of the renderer on a headless 1280x720 display: 2,000 boxes of four materials,
// and the street scene with its interface, in both qualities. Counters report draw calls and
// objects drawn. On Mesa's software rasteriser the figures measure CPU-side work plus
// rasterisation on the CPU, so compare them with each other rather than with a phone.
#include "device/Display.h"
#include "device/Renderer.h"

#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "tests/device/StreetScene.h"

#include <benchmark/benchmark.h>

namespace {

dev::Display* display() {
    static std::unique_ptr<dev::Display> d = [] {
        std::string error;
        dev::DisplayOptions o;
        o.headless = true;
        auto p = dev::Display::open(o, error);
        if (!p) std::fprintf(stderr, "no display: %s\n", error.c_str());
        return p;
    }();
    return d.get();
}

void run(benchmark::State& state, eng::World& world) {
    if (!display()) {
        state.SkipWithError("no headless display");
        return;
    }
    dev::Renderer renderer(*display());
    std::string error;
    if (!renderer.init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    world.renderSettings().highQuality = state.range(0) != 0;
    renderer.render(world); // textures and meshes are made on the first frame
    display()->present();
    for (auto _ : state) {
        renderer.render(world);
        display()->present(); // waits for the frame to finish
    }
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["objects"] = renderer.stats().objects;
}

void BM_TwoThousandBoxes(benchmark::State& state) {
    eng::World world;
    const char* textures[4] = {"brick", "concrete", "wood", "metal"};
    for (int i = 0; i < 2000; ++i) {
        auto& o = world.create("Box");
        o.setPosition({(i % 50 - 25) * 1.5f, 0.5f, (i / 50) * 1.5f});
        o.add<eng::MeshRenderer>(eng::Mesh::box(), eng::Color{1, 1, 1, 1}, textures[i % 4]);
    }
    auto& cam = world.create("Camera");
    cam.setPosition({0, 30, -40});
    cam.lookAt({0, 0, 20});
    cam.add<eng::Camera>();
    world.renderSettings().fog = false;
    run(state, world);
}
BENCHMARK(BM_TwoThousandBoxes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Street(benchmark::State& state) {
    eng::World world;
    devtest::StreetBuilder(world).build(true);
    run(state, world);
}
BENCHMARK(BM_Street)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
