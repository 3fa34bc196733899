// Frame cost of the renderer on a headless 1280x720 display: 2,000 boxes of four materials,
// and the street scene with its interface, in both qualities. Counters report draw calls and
// objects drawn. On Mesa's software rasteriser the figures measure CPU-side work plus
// rasterisation on the CPU, so compare them with each other rather than with a phone.
#include "HeadlessDisplay.h"
#include "device/Display.h"
#include "device/Renderer.h"
#include "device/Textures.h"

#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "kits/WeaponIcon.h"
#include "scenes/Weapons.h"
#include "tests/device/StreetScene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

dev::Display* display() {
    return benchutil::headlessDisplay();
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
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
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

// A crowd of 400 round shapes (20 segments round, 14 rings: a figure's head) and 400 boxes
// spread over a field, near the eye (range 0) or from 40 metres on (range 1), in high quality:
// what the view and the shadow map cost for a mission's people and props as they stand nearer
// or farther. Counters add the triangles sent.
void BM_RoundCrowd(benchmark::State& state) {
    eng::World world;
    const float from = state.range(1) != 0 ? 40.f : 4.f;
    auto ball = eng::Mesh::sphere(0.5f, 20, 14);
    for (int i = 0; i < 800; ++i) {
        auto& o = world.create("Part");
        o.setPosition({(static_cast<float>(i % 40) - 19.5f) * 0.9f, 1.f,
                       from + static_cast<float>(i / 40) * 1.5f});
        o.setLocalScale(eng::Vec3(0.5f));
        o.add<eng::MeshRenderer>(i % 2 ? ball : eng::Mesh::box(), eng::Color{0.8f, 0.6f, 0.5f, 1},
                                 "white");
    }
    auto& ground = world.create("Ground");
    ground.add<eng::MeshRenderer>(eng::Mesh::plane({200, 200}), eng::Color{0.4f, 0.5f, 0.3f, 1},
                                  "grass");
    auto& cam = world.create("Camera");
    cam.setPosition({0, 1.7f, 0});
    cam.lookAt({0, 1.f, 30});
    cam.add<eng::Camera>();
    world.renderSettings().fog = false;
    run(state, world);
}
BENCHMARK(BM_RoundCrowd)->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// The interface canvas alone: 200 images (every fourth with a shadow, as buttons have) and 50
// labels against the same frame with an empty canvas. The CPU column is this thread's time,
// which is what the canvas adds on a phone; the rasteriser's own threads are not in it.
void BM_Canvas(benchmark::State& state) {
    eng::World world;
    auto& cam = world.create("Camera");
    cam.add<eng::Camera>();
    world.renderSettings().fog = false;
    auto& canvas = eng::ui::canvas(world);
    if (state.range(1) != 0) {
        for (int i = 0; i < 200; ++i) {
            auto& img =
                eng::ui::image(world, canvas, "Image" + std::to_string(i), eng::Anchors::center(),
                               {float(i % 20) * 60 - 570, float(i / 20) * 60 - 270}, {50, 50},
                               eng::Color{0.2f, 0.5f, 0.9f, 0.9f}, i % 3 ? "rounded" : "circle");
            if (i % 4 == 0) img.object().add<eng::Shadow>();
        }
        for (int i = 0; i < 50; ++i)
            eng::ui::label(world, canvas, "Label" + std::to_string(i), eng::Anchors::center(),
                           {float(i % 5) * 240 - 480, float(i / 5) * 60 - 300}, {220, 40},
                           "Label " + std::to_string(i) + ": 30/120", 24.f);
    }
    run(state, world);
}
BENCHMARK(BM_Canvas)->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// What a start makes on workers while the display opens, before the first frame can draw:
// the weapons' icons one after the other on one thread, then all of them as a start makes
// them, then the interface atlas (its own pictures and the icons) from ready icons.
void BM_WeaponIconsOneByOne(benchmark::State& state) {
    std::vector<const kits::WeaponSpec*> specs;
    for (const auto* list :
         {&scenes::primaryWeapons(), &scenes::secondaryWeapons(), &scenes::meleeWeapons()})
        for (const auto& e : *list)
            specs.push_back(&e.spec);
    for (auto _ : state)
        for (const auto* spec : specs)
            benchmark::DoNotOptimize(kits::weaponIcon(*spec));
}
BENCHMARK(BM_WeaponIconsOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WeaponIcons(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(scenes::weaponIcons());
}
BENCHMARK(BM_WeaponIcons)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InterfaceAtlas(benchmark::State& state) {
    const auto icons = scenes::weaponIcons();
    for (auto _ : state)
        benchmark::DoNotOptimize(dev::Textures::makeAtlas(icons));
}
BENCHMARK(BM_InterfaceAtlas)->Unit(benchmark::kMillisecond)->UseRealTime();

// One surface pattern with its mip chain, as a worker makes it ahead or a frame that first
// draws it makes it when it was not made ahead: what such a frame pays.
void BM_SurfacePattern(benchmark::State& state) {
    const std::vector<std::string> names = {"asphalt", "brick", "camo", "sand", "rock"};
    const std::string& name = names[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(dev::Textures::mipChain(dev::Textures::generate(name)));
}
BENCHMARK(BM_SurfacePattern)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
