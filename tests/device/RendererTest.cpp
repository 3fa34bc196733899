// Tests of the renderer on a headless display: what a frame of a small scene shows (sky, sun
// and shade, fog), which camera renders, how the canvas lands on screen, batching, quality and
// screenshots.
#include "DeviceFixture.h"

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Shadow.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "kits/Humanoid.h"

#include <stb/stb_image.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include <unistd.h>

using devtest::DeviceTest;
using devtest::Frame;
using devtest::Pixel;
using eng::Color;
using eng::Mesh;
using eng::MeshRenderer;
using eng::Vec2;
using eng::Vec3;

namespace {

class RendererTest : public DeviceTest {
protected:
    eng::Camera& camera(Vec3 at, Vec3 lookAt, float fov = 60.f) {
        auto& o = world().create("Camera");
        o.setPosition(at);
        o.lookAt(lookAt);
        return o.add<eng::Camera>(fov);
    }
    MeshRenderer& box(Vec3 at, Vec3 size, Color c, std::string texture = "white",
                      const char* name = "Box") {
        auto& o = world().create(name);
        o.setPosition(at);
        o.setLocalScale(size);
        return o.add<MeshRenderer>(Mesh::box(), c, std::move(texture));
    }
    // The sun travels toward +x, a little down and toward -z: -x faces are lit, -z faces not.
    void sunFromTheLeft() {
        auto& rs = world().renderSettings();
        rs.sunDirection = glm::normalize(Vec3(1.f, -0.5f, -0.3f));
        rs.sunColor = {1, 1, 1, 1};
        rs.ambient = {0.3f, 0.3f, 0.3f, 1};
    }
};

// A renderer given a folder keeps every program it links there, and the next one links them
// from those binaries: the same frame, 3-D view, post pass and interface, pixel for pixel.
TEST_F(RendererTest, AFrameFromKeptProgramBinariesIsTheFrameCompiledFromSources) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) GTEST_SKIP() << "this GL keeps no program binaries";
    const auto folder = std::filesystem::path(::testing::TempDir()) /
                        ("lastshot-kept-programs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    sunFromTheLeft();
    world().renderSettings().sky = {0.2f, 0.45f, 0.85f, 1};
    camera({0, 1.5f, -6}, {0, 1, 4});
    box({1, 1, 2}, Vec3(2), {0.9f, 0.6f, 0.3f, 1}, "brick");
    auto& canvas = eng::ui::canvas(world());
    eng::ui::image(world(), canvas, "Panel", eng::Anchors::center(), {0, -200}, {400, 120},
                   {0.1f, 0.8f, 0.2f, 1})
        .setRounded(true);
    std::vector<std::vector<std::uint8_t>> frames;
    for (const char* pass : {"compiled", "from binaries"}) {
        SCOPED_TRACE(pass);
        renderer_ = std::make_unique<dev::Renderer>(*display_);
        renderer_->setProgramCacheFolder(folder.string());
        std::string error;
        ASSERT_TRUE(renderer_->init(error)) << error;
        frames.push_back(render().rgba);
        for (const char* name : {"interface", "mesh", "shadow", "sky", "post", "copy"}) {
            bool kept = false;
            for (const auto& e : std::filesystem::directory_iterator(folder))
                kept |= e.path().filename().string().rfind(std::string(name) + "-", 0) == 0;
            EXPECT_TRUE(kept) << name;
        }
    }
    EXPECT_TRUE(frames[0] == frames[1]);
    std::filesystem::remove_all(folder);
}

TEST_F(RendererTest, SmallSceneShowsSkySunnyAndShadedSidesAndFog) {
    sunFromTheLeft();
    auto& rs = world().renderSettings();
    rs.fog = true;
    rs.fogStart = 10;
    rs.fogEnd = 60;
    rs.fogColor = {0.7f, 0.72f, 0.75f, 1};
    rs.sky = {0.2f, 0.45f, 0.85f, 1};
    auto& cam = camera({0, 1.5f, -6}, {0, 1, 4});
    box({3, 1, 2}, Vec3(2), {0.9f, 0.9f, 0.9f, 1});
    // The same red box near and far; unlit, so only the fog changes its color.
    box({-2, 1, 1}, Vec3(1), {0.9f, 0.1f, 0.1f, 1}, "white", "Near").material.unlit = true;
    box({-12, 2, 40}, Vec3(4), {0.9f, 0.1f, 0.1f, 1}, "white", "Far").material.unlit = true;
    Frame f = render();

    // Sky: the top row is blue, between the zenith and the horizon colors.
    Pixel sky = f.mean({kWidth * 0.5f, kHeight - 3.f});
    EXPECT_GT(sky.b, sky.r + 20) << sky.r << "," << sky.g << "," << sky.b;

    // The -x face takes the sun; the -z face, turned from it, only ambient light.
    Pixel sunny = f.mean(project(cam, {2, 1, 2}));
    Pixel shaded = f.mean(project(cam, {3, 1, 1}));
    EXPECT_GT(sunny.brightness(), shaded.brightness() + 60)
        << "sunny " << sunny.brightness() << " shaded " << shaded.brightness();
    EXPECT_GT(shaded.brightness(), 30) << "ambient light still shows the shaded side";

    // Fog: the far box is closer to the fog color than the near one.
    Pixel fog = devtest::fromColor(rs.fogColor);
    Pixel near = f.mean(project(cam, {-2, 1, 0.5f}), 1);
    Pixel far = f.mean(project(cam, {-12, 2, 38}), 1);
    EXPECT_GT(near.r, near.g + 60) << "the near box is still red";
    EXPECT_LT(far.distanceTo(fog), near.distanceTo(fog) * 0.6f);
    EXPECT_GT(renderer().stats().objects, 0);
}

TEST_F(RendererTest, AMultisampledViewReachesTheFrameAsTheSingleSampledOneDoes) {
    // The path a GPU takes in high quality: the multisampled view is resolved into a buffer
    // of its own format, then copied into the display's frame.
    sunFromTheLeft();
    world().renderSettings().sky = {0.2f, 0.45f, 0.85f, 1};
    auto& cam = camera({0, 1.5f, -6}, {0, 1, 4});
    box({0, 1, 2}, Vec3(2), {0.9f, 0.1f, 0.1f, 1}).material.unlit = true;
    world().renderSettings().highQuality = true;
    Frame plain = render();
    renderer().multisampleOnSoftware(true);
    Frame multisampled = render();
    renderer().multisampleOnSoftware(false);
    for (const Frame* f : {&plain, &multisampled}) {
        Pixel red = f->mean(project(cam, {0, 1, 1}));
        EXPECT_GT(red.r, red.b + 100) << red.r << "," << red.g << "," << red.b;
    }
    EXPECT_LT(
        plain.mean(project(cam, {0, 1, 1})).distanceTo(multisampled.mean(project(cam, {0, 1, 1}))),
        6.f);
}

TEST_F(RendererTest, NoCameraClearsToTheSkyColor) {
    world().renderSettings().sky = {0.1f, 0.2f, 0.3f, 1};
    box({0, 0, 5}, Vec3(1), {1, 0, 0, 1});
    Frame f = render();
    Pixel p = f.at(kWidth / 2, kHeight / 2);
    EXPECT_LE(p.distanceTo(devtest::fromColor({0.1f, 0.2f, 0.3f, 1})), 2.f);
    EXPECT_EQ(renderer().stats().objects, 0);
}

TEST_F(RendererTest, TheCameraWithTheHighestDepthRendersAndZoomEnlarges) {
    box({0, 0, 10}, Vec3(1), {0.9f, 0.1f, 0.1f, 1}).material.unlit = true;  // red, ahead
    box({0, 0, -10}, Vec3(1), {0.1f, 0.1f, 0.9f, 1}).material.unlit = true; // blue, behind
    world().renderSettings().fog = false;
    auto& front = camera({0, 0, 0}, {0, 0, 10});
    auto& back = camera({0, 0, 0.01f}, {0, 0, -10});
    back.depth = 1;
    auto centre = [&] { return render().mean({kWidth / 2.f, kHeight / 2.f}, 1); };
    Pixel p = centre();
    EXPECT_GT(p.b, p.r + 80) << "the deeper camera looks back at the blue box";
    back.enabled = false;
    p = centre();
    EXPECT_GT(p.r, p.b + 80) << "with it off, the other one shows the red box";

    // Zoom: a narrower field of view makes the box cover more of the screen.
    auto redPixels = [&] {
        Frame f = render();
        int n = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                Pixel q = f.at(x, y);
                if (q.r > 100 && q.r > q.b + 60 && q.r > q.g + 60) ++n;
            }
        return n;
    };
    int wide = redPixels();
    front.fieldOfView = 20;
    int zoomed = redPixels();
    EXPECT_GT(wide, 0);
    EXPECT_GT(zoomed, wide * 5) << "wide " << wide << " zoomed " << zoomed;
}

TEST_F(RendererTest, InactiveHiddenAndFadedObjectsDrawAccordingly) {
    world().renderSettings().fog = false;
    camera({0, 0, 0}, {0, 0, 10});
    auto& r = box({0, 0, 10}, Vec3(3), {0.9f, 0.1f, 0.1f, 1});
    Vec2 mid(kWidth / 2.f, kHeight / 2.f);
    Pixel shown = render().mean(mid);
    r.visible = false;
    Pixel hidden = render().mean(mid);
    EXPECT_GT(shown.distanceTo(hidden), 100);
    r.visible = true;
    r.object().setActive(false);
    EXPECT_LT(render().mean(mid).distanceTo(hidden), 3);
    r.object().setActive(true);
    r.setAlpha(0.5f);
    Pixel half = render().mean(mid);
    // Half way between the sky behind and the box.
    EXPECT_LT(half.distanceTo(shown), shown.distanceTo(hidden) * 0.75f);
    EXPECT_LT(half.distanceTo(hidden), shown.distanceTo(hidden) * 0.75f);
}

TEST_F(RendererTest, TextureOffsetScrollsOneRendererOnly) {
    world().renderSettings().fog = false;
    camera({0, 0, 0}, {0, 0, 10});
    auto& a = box({-1.2f, 0, 6}, Vec3(2), {1, 1, 1, 1}, "checker", "A");
    auto& b = box({1.2f, 0, 6}, Vec3(2), {1, 1, 1, 1}, "checker", "B");
    a.material.unlit = b.material.unlit = true;
    Frame before = render();
    a.material.textureOffset = {0.0625f, 0}; // half a checker square
    Frame after = render();
    auto diff = [&](float xFrom, float xTo) {
        long d = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = static_cast<int>(xFrom * kWidth); x < static_cast<int>(xTo * kWidth); ++x)
                d += static_cast<long>(before.at(x, y).distanceTo(after.at(x, y)));
        return d;
    };
    EXPECT_GT(diff(0.f, 0.45f), 1000) << "the scrolled box changed";
    EXPECT_EQ(diff(0.55f, 1.f), 0) << "its neighbour with the same texture did not";
}

TEST_F(RendererTest, TwoThousandBoxesOfFourMaterialsDrawInAFewCalls) {
    camera({0, 30, -40}, {0, 0, 20});
    const char* textures[4] = {"brick", "concrete", "wood", "metal"};
    for (int i = 0; i < 2000; ++i) {
        int x = i % 50, z = i / 50;
        box({(x - 25) * 1.5f, 0.5f, z * 1.5f}, Vec3(1), {1, 1, 1, 1}, textures[i % 4]);
    }
    world().renderSettings().fog = false;
    world().renderSettings().highQuality = true;
    render();
    auto hq = renderer().stats();
    EXPECT_EQ(hq.objects, 2000);
    // Per material: one shadow-map draw and one view draw; plus the sky.
    EXPECT_LE(hq.drawCalls, 12);
    EXPECT_GE(hq.drawCalls, 5);
    std::printf("2000 boxes, 4 materials, high quality: %d draw calls, %d objects\n", hq.drawCalls,
                hq.objects);

    world().renderSettings().highQuality = false;
    render();
    auto lq = renderer().stats();
    std::printf("2000 boxes, 4 materials, low quality: %d draw calls, %d objects\n", lq.drawCalls,
                lq.objects);
    EXPECT_LT(lq.drawCalls, hq.drawCalls) << "no shadow map in low quality";
}

TEST_F(RendererTest, ParticlesOfEverySystemDrawInOneCallPerTextureAndBlendFacingTheEye) {
    auto& cam = camera({0, 1, -6}, {0, 1, 0});
    cam.clear = eng::Camera::Clear::SolidColor;
    cam.background = {0, 0, 0, 1};
    auto system = [&](Vec3 at, eng::ParticleBlend blend, Color c) -> eng::ParticleSystem& {
        auto& ps = world().create("Particles").add<eng::ParticleSystem>();
        ps.emitter.blend = blend;
        ps.emitter.sizeStart = ps.emitter.sizeEnd = 0.6f;
        ps.emitter.colorStart = ps.emitter.colorMid = ps.emitter.colorEnd = c;
        ps.emitter.maxParticles = 1000;
        for (int i = 0; i < 400; ++i) {
            eng::ParticleSystem::Particle p;
            p.position = at + Vec3(0, 0, 0.001f * static_cast<float>(i));
            ps.add(p);
        }
        return ps;
    };
    // Two systems of the same kind share a batch; a glow adds up where its sprites overlap.
    system({-2, 1, 0}, eng::ParticleBlend::Additive, {0.02f, 0.01f, 0, 1});
    system({-2, 1, 0.5f}, eng::ParticleBlend::Additive, {0.02f, 0.01f, 0, 1});
    system({2, 1, 0}, eng::ParticleBlend::Alpha, {0.1f, 0.3f, 0.9f, 1});
    renderer().smoothEdges(false); // only the view's own draws are counted
    Frame f = render();
    EXPECT_LE(renderer().stats().drawCalls, 2) << "800 glowing and 400 blended sprites";
    EXPECT_EQ(renderer().stats().objects, 1200);
    Pixel glow = f.mean(project(cam, {-2, 1, 0}));
    Pixel blue = f.mean(project(cam, {2, 1, 0}));
    EXPECT_GT(glow.r, 200) << "hundreds of faint additive sprites add up";
    EXPECT_GT(glow.r, glow.b + 150);
    EXPECT_GT(blue.b, 180);
    EXPECT_LT(blue.r, 60);
    // Seen from the side they still face the eye: a sprite never shows edge on.
    cam.object().setPosition({8, 1, 0});
    cam.object().lookAt({2, 1, 0});
    Frame side = render();
    EXPECT_GT(side.mean(project(cam, {2, 1, 0.2f})).b, 180);
}

TEST_F(RendererTest, ThePostPassSmoothsEdgesInHighQualityAndDrainsColorWhenAsked) {
    auto& cam = camera({0, 0, -5}, {0, 0, 0});
    cam.clear = eng::Camera::Clear::SolidColor;
    cam.background = {0, 0, 0, 1};
    // A white square turned 20 degrees: its edges cross the pixel grid at a slant.
    auto& square = box({0, 0, 0}, Vec3(2, 2, 0.1f), {1, 1, 1, 1});
    square.material.unlit = true;
    square.object().setEulerAngles({0, 0, 20});
    world().renderSettings().fog = false;
    world().renderSettings().highQuality = true;
    // Pixels part way between black and white: a hard edge has almost none.
    auto inBetween = [](const Frame& f) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int v = f.at(x, y).r;
                n += v > 40 && v < 215;
            }
        return n;
    };
    renderer().smoothEdges(false);
    const int hard = inBetween(render());
    renderer().smoothEdges(true);
    const int soft = inBetween(render());
    EXPECT_GT(soft, hard * 2 + 20) << "hard " << hard << " smoothed " << soft;

    box({-3, 0, 0}, Vec3(1), {0.9f, 0.1f, 0.1f, 1}, "white", "Red").material.unlit = true;
    const Vec2 red = project(cam, {-3, 0, 0});
    EXPECT_GT(render().mean(red).r, 200);
    for (bool hq : {true, false}) {
        SCOPED_TRACE(hq ? "high quality" : "low quality");
        world().renderSettings().highQuality = hq;
        world().renderSettings().desaturation = 1.f;
        Pixel grey = render().mean(red);
        EXPECT_LT(std::abs(grey.r - grey.g), 40) << grey.r << "," << grey.g << "," << grey.b;
        EXPECT_GT(grey.r, 40) << "grey, not black";
        world().renderSettings().desaturation = 0.f;
        EXPECT_GT(render().mean(red).r, 200);
    }
}

TEST_F(RendererTest, LowQualityBringsTheFogNearerAndCullsWhatItHides) {
    auto& rs = world().renderSettings();
    rs.fog = true;
    rs.fogStart = 20;
    rs.fogEnd = 100;
    camera({0, 0, 0}, {0, 0, 10});
    box({0, 0, 80}, Vec3(8), {0.9f, 0.1f, 0.1f, 1});
    rs.highQuality = true;
    EXPECT_EQ((render(), renderer().stats().objects), 1);
    rs.highQuality = false; // fog ends at 60: the box at 80 is hidden and not drawn
    EXPECT_EQ((render(), renderer().stats().objects), 0);
}

TEST_F(RendererTest, CastersDarkenTheGroundUnderTheSunInHighQualityOnly) {
    auto& rs = world().renderSettings();
    rs.fog = false;
    rs.sunDirection = {0, -1, 0}; // straight down: the shadow lies right under the box
    auto& ground = world().create("Ground");
    ground.add<MeshRenderer>(Mesh::plane({40, 40}), Color{0.9f, 0.9f, 0.9f, 1});
    box({0, 2, 0}, Vec3(1.5f), {0.2f, 0.4f, 0.9f, 1});
    auto& cam = camera({0, 6, -6}, {0, 0, 0});
    auto underAndAside = [&] {
        Frame f = render();
        return std::make_pair(f.mean(project(cam, {0, 0, 0})), f.mean(project(cam, {3, 0, 0})));
    };
    rs.highQuality = true;
    auto [under, aside] = underAndAside();
    EXPECT_LT(under.brightness(), aside.brightness() - 60)
        << "under " << under.brightness() << " aside " << aside.brightness();
    rs.highQuality = false;
    auto [underLow, asideLow] = underAndAside();
    EXPECT_NEAR(underLow.brightness(), asideLow.brightness(), 4) << "no shadows in low quality";
}

TEST_F(RendererTest, RoundShapesFarAwayTakeFewerTrianglesAndStillCoverTheirDisc) {
    auto& rs = world().renderSettings();
    rs.fog = false;
    rs.highQuality = false; // the view alone first; the shadow map below
    rs.sunDirection = glm::normalize(Vec3(0.3f, -1, 0.2f));
    auto& cam = camera({0, 0, 0}, {0, 0, 1});
    cam.clear = eng::Camera::Clear::SolidColor;
    cam.background = {0, 0, 0, 1};
    auto& ball = world().create("Ball");
    MeshRenderer::Material white;
    white.unlit = true;
    auto& r = ball.add<MeshRenderer>(Mesh::sphere(1, 48, 24), white);
    struct Case {
        float distance;
        bool fewer; // fewer triangles than the full mesh
    };
    // A metre of radius at three metres spans a third of the view's height; at sixty, a few
    // pixels.
    const Case cases[] = {{3, false}, {20, true}, {60, true}};
    const long full = static_cast<long>(r.mesh->indices().size() / 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        ball.setPosition({0, 0, c.distance});
        Frame f = render();
        const long triangles = renderer().stats().triangles;
        if (c.fewer) {
            EXPECT_LT(triangles, full);
        } else {
            EXPECT_GE(triangles, full);
        }
        // The pixels it covers match the disc it shows to within half a pixel round its edge.
        const Vec2 centre = project(cam, ball.position());
        const Vec2 edge = project(cam, ball.position() + Vec3(0, 1, 0));
        const float radius =
            (edge.y - centre.y) * c.distance / std::sqrt(c.distance * c.distance - 1.f);
        long covered = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                covered += f.at(x, y).brightness() > 127 ? 1 : 0;
        const float disc = 3.14159265f * radius * radius;
        EXPECT_NEAR(static_cast<float>(covered), disc, 2 * 3.14159265f * radius * 0.5f + 4)
            << "radius " << radius << " px, " << triangles << " triangles";
    }
    // In the sun's map a metre is a dozen texels: near or far, the caster needs far fewer
    // triangles there than in the view up close.
    ball.setPosition({0, 0, 3});
    rs.highQuality = true;
    render();
    EXPECT_GT(renderer().stats().triangles, full);
    EXPECT_LT(renderer().stats().triangles, full + full / 2);
}

// Fog thins a shape's outline along with the rest of it: the thicker the fog where it stands,
// the fewer segments it is drawn with; fog that starts beyond it changes nothing. A renderer
// whose outline may stray further is drawn coarser in clear air too; a broken tolerance counts
// as none.
TEST_F(RendererTest, RoundShapesInFogOrWithALooserOutlineTakeFewerTriangles) {
    auto& rs = world().renderSettings();
    // The full fog distance, and no sun: the view's triangles alone.
    rs.highQuality = true;
    rs.sunIntensity = 0;
    camera({0, 0, 0}, {0, 0, 1});
    auto& ball = world().create("Ball");
    MeshRenderer::Material white;
    white.unlit = true;
    auto& r = ball.add<MeshRenderer>(Mesh::sphere(1, 48, 24), white);
    // Near enough to be drawn in full in clear air.
    ball.setPosition({0, 0, 8});
    rs.fog = false;
    render();
    const long clear = renderer().stats().triangles;
    EXPECT_EQ(clear, static_cast<long>(Mesh::sphere(1, 48, 24)->indices().size() / 3));
    struct Case {
        const char* name;
        float start, end;
        int compare; // -1 fewer than in clear air, 0 as many
    };
    const Case cases[] = {
        {"fog from beyond the ball", 20, 60, 0},
        {"half way into the fog", 0, 14, -1},
        {"nearly lost in it", 0, 7.5f, -1},
    };
    long last = clear;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rs.fog = true;
        rs.fogStart = c.start;
        rs.fogEnd = c.end;
        render();
        const long t = renderer().stats().triangles;
        EXPECT_GT(t, 0);
        if (c.compare == 0) {
            EXPECT_EQ(t, clear);
        } else {
            EXPECT_LT(t, last);
            last = t;
        }
    }
    rs.fog = false;
    const std::pair<float, bool> tolerances[] = {
        {4.f, true}, {std::nanf(""), false}, {-3.f, false}, {1e9f, true}};
    for (const auto& [tolerance, fewer] : tolerances) {
        SCOPED_TRACE(tolerance);
        r.outlineTolerance = tolerance;
        render();
        const long t = renderer().stats().triangles;
        EXPECT_GT(t, 0);
        if (fewer) {
            EXPECT_LT(t, clear);
        } else {
            EXPECT_EQ(t, clear);
        }
    }
}

// A round shape about a pixel across by the plain quarter-pixel stray is drawn with four sides.
// One whose outline is only loosened, by its tolerance or by fog, keeps six: fewer make another
// shape (a square limb), not a coarser round one. In the sun's map a limb is under a texel across.
TEST_F(RendererTest, OnlyAShapeAboutAPixelAcrossIsDrawnWithFourSides) {
    auto& rs = world().renderSettings();
    rs.highQuality = true;
    rs.sunIntensity = 0; // the view's triangles alone, until the sun comes out below
    camera({0, 0, 0}, {0, 0, 1});
    auto& limb = world().create("Limb");
    auto& r = limb.add<MeshRenderer>(Mesh::capsule(0.06f, 0.44f, 6, 2), Color{0.8f, 0.6f, 0.5f, 1});
    const auto six = static_cast<long>(r.mesh->indices().size() / 3);
    const auto four = static_cast<long>(r.mesh->withSegments(4)->indices().size() / 3);
    ASSERT_LT(four, six);
    struct Case {
        const char* name;
        float distance, tolerance, fogEnd; // no fog at 0
        long triangles;
    };
    const Case cases[] = {
        {"near, in clear air", 3, 1, 0, six},
        {"far, under a pixel across", 40, 1, 0, four},
        {"near, with the loosest outline", 3, 16, 0, six},
        {"near, nearly lost in fog", 3, 1, 3.2f, six},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        limb.setPosition({0, 0, c.distance});
        r.outlineTolerance = c.tolerance;
        rs.fog = c.fogEnd > 0;
        rs.fogStart = 0;
        rs.fogEnd = c.fogEnd;
        render();
        EXPECT_EQ(renderer().stats().triangles, c.triangles);
    }
    // A dozen texels a metre in the sun's map: the limb casts from its four-sided make.
    rs.fog = false;
    r.outlineTolerance = 1;
    limb.setPosition({0, 0, 3});
    rs.sunIntensity = 1;
    rs.sunDirection = glm::normalize(Vec3(0.3f, -1, 0.2f));
    render();
    EXPECT_EQ(renderer().stats().triangles, six + four);
}

TEST_F(RendererTest, ASolidColorCameraClearsToItsBackground) {
    auto& cam = camera({0, 0, 0}, {0, 0, 10});
    cam.clear = eng::Camera::Clear::SolidColor;
    cam.background = {0.2f, 0.6f, 0.1f, 1};
    Frame f = render();
    EXPECT_LE(f.at(kWidth / 2, kHeight - 2).distanceTo(devtest::fromColor(cam.background)), 2.f);
}

TEST_F(RendererTest, HumanoidFigureIsDrawnInItsColors) {
    world().renderSettings().fog = false;
    auto& cam = camera({0, 1, -3.5f}, {0, 0.9f, 0});
    auto j = kits::Humanoid::build(world(), nullptr);
    Frame f = render();
    // The chest in shirt color, and the sky beside the figure.
    Pixel chest = f.mean(project(cam, j.chest->position() + Vec3(0, 0.15f, -0.12f)));
    Pixel shirt = devtest::fromColor(kits::Humanoid::Style{}.shirt);
    Pixel beside = f.mean(project(cam, j.chest->position() + Vec3(1.2f, 0, 0)));
    EXPECT_LT(chest.distanceTo(shirt), beside.distanceTo(shirt));
    EXPECT_GE(renderer().stats().objects, 17);
}

// ---------------------------------------------------------------- canvas

class CanvasTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        canvas_ = &eng::ui::canvas(world());
        world().renderSettings().sky = {0, 0, 0, 1};
    }
    // Screen rect of an element, in pixels.
    eng::Rect screenRect(eng::Object& o) {
        eng::Rect r = o.get<eng::RectTransform>()->rectInCanvas();
        float s = world().ui().canvasScale();
        return {r.min * s, r.max * s};
    }
    eng::Object* canvas_ = nullptr;
};

TEST_F(CanvasTest, AnImageAppearsWhereItIsLaidOut) {
    auto& img = eng::ui::image(world(), *canvas_, "Box", eng::Anchors::bottomLeft(), {300, 200},
                               {200, 120}, {1, 0, 0, 1});
    Frame f = render();
    eng::Rect r = screenRect(img.object());
    EXPECT_NEAR(r.center().x, 300 * 0.25f, 0.5f);
    Pixel inside = f.at(r.center());
    EXPECT_GT(inside.r, 250);
    EXPECT_LT(inside.g, 5);
    for (Vec2 out : {Vec2(r.min.x - 2, r.center().y), Vec2(r.max.x + 2, r.center().y),
                     Vec2(r.center().x, r.min.y - 2), Vec2(r.center().x, r.max.y + 2)})
        EXPECT_LT(f.at(out).r, 5) << out.x << "," << out.y;
    for (Vec2 in : {Vec2(r.min.x + 1, r.min.y + 1), Vec2(r.max.x - 1, r.max.y - 1)})
        EXPECT_GT(f.at(in).r, 250) << in.x << "," << in.y;
    EXPECT_EQ(renderer().stats().widgets, 1);
}

// Pictures left for after the first frame: the first atlas holds the panels alone and draws
// every other picture clear; the whole atlas joins once made, and a frame of another scene
// than the first waits for it.
TEST_F(CanvasTest, PicturesMadeAfterTheFirstFrameJoinBeforeAnotherSceneDraws) {
    auto picture = [](std::uint8_t red) {
        return [red] {
            eng::PictureImage img{"later", 64, 64, {}};
            for (int i = 0; i < 64 * 64; ++i)
                img.rgba.insert(img.rgba.end(),
                                {red, 0, 0, static_cast<std::uint8_t>(red ? 255 : 0)});
            return std::vector<eng::PictureImage>{img};
        };
    };
    for (const char* scene : {"First", "Second"})
        world().registerScene(scene, [](eng::SceneBuild& b) {
            auto& canvas = eng::ui::canvas(b.world());
            eng::ui::image(b.world(), canvas, "Picture", eng::Anchors::center(), {0, 0}, {400, 400},
                           {1, 1, 1, 1}, "later");
            eng::ui::image(b.world(), canvas, "Generated", eng::Anchors::center(), {-500, 0},
                           {200, 200}, {0, 1, 0, 1}, "circle");
            eng::ui::image(b.world(), canvas, "Panel", eng::Anchors::center(), {500, 0}, {200, 200},
                           {0, 0, 1, 1})
                .setRounded(true);
        });
    world().renderSettings().sky = {0, 0, 0, 1};
    renderer_ = std::make_unique<dev::Renderer>(*display_);
    std::string error;
    ASSERT_TRUE(renderer_->init(
        error, dev::Renderer::prepare(picture(255), dev::Renderer::FirstAtlas::PanelsFirst)))
        << error;
    const Vec2 centre(kWidth / 2.f, kHeight / 2.f);
    const float unit = static_cast<float>(kHeight) / 720.f; // canvas units to pixels
    const Vec2 generated = centre - Vec2(500 * unit, 0), panel = centre + Vec2(500 * unit, 0);

    ASSERT_TRUE(world().loadSceneNow("First"));
    Frame first = render();
    EXPECT_LT(first.at(centre).r, 5) << "the first frame draws it clear";
    EXPECT_LT(first.at(generated).g, 5) << "and a generated picture too";
    EXPECT_GT(first.at(panel).b, 250) << "the panels are in the first atlas";
    EXPECT_LT(render().at(centre).r, 5) << "not made before it is asked for";
    ASSERT_TRUE(world().loadSceneNow("Second"));
    Frame second = render();
    EXPECT_GT(second.at(centre).r, 250) << "another scene waits for the pictures";
    EXPECT_GT(second.at(generated).g, 250);
    EXPECT_GT(second.at(panel).b, 250);

    // Asked for after the first frame, they join the first scene's frames once made.
    renderer_ = std::make_unique<dev::Renderer>(*display_);
    ASSERT_TRUE(renderer_->init(
        error, dev::Renderer::prepare(picture(255), dev::Renderer::FirstAtlas::PanelsFirst)))
        << error;
    ASSERT_TRUE(world().loadSceneNow("First"));
    EXPECT_LT(render().at(centre).r, 5);
    renderer().startLaterPictures();
    bool joined = false;
    for (int i = 0; i < 400 && !joined; ++i) {
        joined = render().at(centre).r > 250;
        if (!joined) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(joined);
}

// Pictures made outside the atlas (the weapons' icons) are not kept as copies once the atlas
// holds them: a lost context has them made again by the same maker, and they still show.
TEST_F(CanvasTest, MadePicturesShowAgainAfterTheGpuObjectsAreMadeAnew) {
    int made = 0;
    auto maker = [&made] {
        ++made;
        eng::PictureImage icon{"made icon", 64, 24, {}};
        for (int i = 0; i < icon.width * icon.height; ++i)
            icon.rgba.insert(icon.rgba.end(), {20, 230, 40, 255});
        return std::vector<eng::PictureImage>{icon};
    };
    renderer_ = std::make_unique<dev::Renderer>(*display_);
    std::string error;
    ASSERT_TRUE(renderer().init(error, dev::Renderer::prepare(maker))) << error;
    auto& img = eng::ui::image(world(), *canvas_, "Icon", eng::Anchors::center(), {0, 0}, {256, 96},
                               {1, 1, 1, 1}, "made icon");
    const Vec2 c = screenRect(img.object()).center();
    for (const char* when : {"first context", "made anew"}) {
        SCOPED_TRACE(when);
        Frame f = render();
        EXPECT_GT(f.at(c).g, 200);
        EXPECT_LT(f.at(c).r, 60);
        if (std::string_view(when) == "first context") {
            EXPECT_TRUE(renderer().rebuild(error)) << error;
        }
    }
    EXPECT_EQ(made, 2) << "once at start and once for the new context";
}

TEST_F(CanvasTest, ScaleAndRotationComeFromTheTransform) {
    auto& img = eng::ui::image(world(), *canvas_, "Panel", eng::Anchors::center(), {0, 0},
                               {400, 80}, {0, 1, 0, 1});
    Vec2 c(kWidth / 2.f, kHeight / 2.f);
    img.object().setLocalScale({0, 0, 1}); // an entrance animation starts from nothing
    Frame f = render();
    EXPECT_LT(f.at(c).g, 5);
    EXPECT_EQ(renderer().stats().widgets, 0);
    img.object().setLocalScale({1, 1, 1});
    img.object().setLocalEulerAngles({0, 0, 90}); // now tall and thin
    f = render();
    EXPECT_GT(f.at(c + Vec2(0, 40)).g, 250); // 400 units tall = 100 pixels
    EXPECT_LT(f.at(c + Vec2(40, 0)).g, 5);   // but only 20 pixels wide
}

TEST_F(CanvasTest, FillsShowOnlyTheirPart) {
    auto& bar = eng::ui::image(world(), *canvas_, "Bar", eng::Anchors::center(), {0, 200},
                               {400, 40}, {1, 1, 1, 1});
    bar.setFill(eng::FillMethod::Horizontal, eng::FillOrigin::Left, 0.25f);
    auto& ring = eng::ui::image(world(), *canvas_, "Ring", eng::Anchors::center(), {0, -60},
                                {320, 320}, {1, 1, 1, 1}, "circle");
    // A quarter, clockwise from the top: the top-right quarter only.
    ring.setFill(eng::FillMethod::Radial360, eng::FillOrigin::Top, 0.25f, true);
    Frame f = render();
    eng::Rect b = screenRect(bar.object());
    EXPECT_GT(f.at({b.min.x + b.width() * 0.1f, b.center().y}).r, 250);
    EXPECT_LT(f.at({b.min.x + b.width() * 0.4f, b.center().y}).r, 5);
    eng::Rect r = screenRect(ring.object());
    Vec2 c = r.center();
    float q = r.width() * 0.2f;
    EXPECT_GT(f.at(c + Vec2(q, q)).r, 250);
    EXPECT_LT(f.at(c + Vec2(-q, q)).r, 5);
    EXPECT_LT(f.at(c + Vec2(q, -q)).r, 5);
    EXPECT_LT(f.at(c + Vec2(-q, -q)).r, 5);

    ring.setFillAmount(0.75f); // three quarters: all but the top-left
    f = render();
    EXPECT_GT(f.at(c + Vec2(q, -q)).r, 250);
    EXPECT_GT(f.at(c + Vec2(-q, -q)).r, 250);
    EXPECT_LT(f.at(c + Vec2(-q, q)).r, 5);
}

TEST_F(CanvasTest, TextSitsAtItsAlignmentAndItsShadowUnderneath) {
    // Centroid of the white (or any bright) pixels in a rect.
    auto centroid = [](const Frame& f, const eng::Rect& r, auto&& pick) {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = static_cast<int>(r.min.y) - 4; y < static_cast<int>(r.max.y) + 4; ++y)
            for (int x = static_cast<int>(r.min.x) - 4; x < static_cast<int>(r.max.x) + 4; ++x)
                if (pick(f.at(x, y))) sx += x, sy += y, ++n;
        return std::make_pair(Vec2(sx / std::max(n, 1), sy / std::max(n, 1)), n);
    };
    auto white = [](const Pixel& p) { return p.r > 128 && p.g > 128; };
    auto& label = eng::ui::label(world(), *canvas_, "Score", eng::Anchors::center(), {0, 0},
                                 {1000, 300}, "SCORE", 80, {1, 1, 1, 1});
    eng::Rect r = screenRect(label.object());
    label.setAlignment(eng::TextAlignment::TopLeft);
    auto [topLeft, n1] = centroid(render(), r, white);
    label.setAlignment(eng::TextAlignment::BottomRight);
    auto [bottomRight, n2] = centroid(render(), r, white);
    ASSERT_GT(n1, 50);
    EXPECT_NEAR(n1, n2, n1 * 0.05f);
    EXPECT_LT(topLeft.x, r.center().x);
    EXPECT_GT(topLeft.y, r.center().y);
    EXPECT_GT(bottomRight.x, r.center().x);
    EXPECT_LT(bottomRight.y, r.center().y);

    // The shadow: the same text again in red, shifted right and down by 8 units (2 pixels).
    label.setAlignment(eng::TextAlignment::Center);
    label.object().add<eng::Shadow>(Color{1, 0, 0, 1}, Vec2(8, -8));
    auto red = [](const Pixel& p) { return p.r > 128 && p.g < 60; };
    Frame f = render();
    auto [text, nt] = centroid(f, r, white);
    auto [shadow, ns] = centroid(f, r, red);
    ASSERT_GT(ns, 10);
    EXPECT_GT(shadow.x, text.x + 0.5f);
    EXPECT_LT(shadow.y, text.y - 0.5f);
}

TEST_F(CanvasTest, ManyWidgetsShareAFewDraws) {
    for (int i = 0; i < 60; ++i) {
        auto& b = eng::ui::image(world(), *canvas_, "Cell" + std::to_string(i),
                                 eng::Anchors::bottomLeft(),
                                 {40.f + (i % 10) * 120.f, 60.f + (i / 10) * 110.f}, {100, 90},
                                 {0.3f, 0.5f, 0.9f, 1}, i % 2 ? "rounded" : "");
        eng::ui::label(world(), b.object(), "Text", eng::Anchors::stretch(), {0, 0}, {0, 0},
                       std::to_string(i), 30);
    }
    render();
    auto s = renderer().stats();
    EXPECT_EQ(s.widgets, 120);
    // Pictures share one atlas and glyphs another, bound together: one draw for all of it.
    EXPECT_LE(s.drawCalls, 2);
    std::printf("120 widgets: %d draw calls\n", s.drawCalls);
}

TEST_F(CanvasTest, AStreamTooLongForSixteenBitIndicesIsSplitAndDrawsToTheLast) {
    // 17,000 plain quads need 68,000 corners: more than 16-bit indices reach in one draw.
    for (int i = 0; i < 17000; ++i)
        eng::ui::image(world(), *canvas_, "Dot", eng::Anchors::bottomLeft(), {10, 10}, {4, 4},
                       {0.2f, 0.2f, 0.2f, 1});
    auto& last = eng::ui::image(world(), *canvas_, "Last", eng::Anchors::bottomLeft(), {900, 500},
                                {200, 120}, {1, 0, 0, 1});
    Frame f = render();
    EXPECT_EQ(renderer().stats().widgets, 17001);
    EXPECT_GE(renderer().stats().drawCalls, 2);
    Pixel p = f.at(screenRect(last.object()).center());
    EXPECT_GT(p.r, 250) << "the widget after the split is drawn";
    EXPECT_LT(p.g, 10);
}

// ---------------------------------------------------------------- screenshots, fonts, logs

TEST_F(RendererTest, ScreenshotWritesThePngOfTheLastFrame) {
    std::string error;
    auto dir = std::filesystem::path(::testing::TempDir()) / "lastshot_shots" / "nested";
    std::filesystem::remove_all(dir.parent_path());
    std::string path = (dir / "frame.png").string();
    EXPECT_FALSE(renderer().screenshot(path, error)) << "no frame yet";
    EXPECT_NE(error.find("no frame"), std::string::npos) << error;

    world().renderSettings().sky = {1, 0, 0, 1};
    render();
    ASSERT_TRUE(renderer().screenshot(path, error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_GT(data[0], 250);
    EXPECT_LT(data[1], 5);
    stbi_image_free(data);
    std::filesystem::remove_all(dir.parent_path());
}

TEST_F(RendererTest, ScreenshotToAPathThatCannotBeWrittenSaysWhy) {
    render();
    auto blocker = std::filesystem::path(::testing::TempDir()) / "lastshot_not_a_folder";
    std::ofstream(blocker) << "a file where a folder should be";
    struct Case {
        std::string path;
        std::string says;
    };
    const Case cases[] = {
        {(blocker / "shot.png").string(), "cannot"},
        {"/proc/lastshot/shot.png", "cannot"},
        {::testing::TempDir(), "cannot"}, // a folder, not a file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(renderer().screenshot(c.path, error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::filesystem::remove(blocker);
}

TEST_F(RendererTest, MissingFontFailsInitNamingTheFile) {
    dev::Renderer r(*display_);
    r.setFontDirectory("/nonexistent/fonts");
    std::string error;
    EXPECT_FALSE(r.init(error));
    EXPECT_NE(error.find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

TEST_F(RendererTest, UnknownTextureIsReportedOnceAndDrawnAsAChecker) {
    camera({0, 0, 0}, {0, 0, 10});
    box({0, 0, 5}, Vec3(2), {1, 1, 1, 1}, "marble");
    box({1, 0, 5}, Vec3(1), {1, 1, 1, 1}, "marble");
    render();
    render();
    EXPECT_EQ(world().log().count("no texture named \"marble\""), 1u);
    EXPECT_EQ(renderer().stats().objects, 2);
}

} // namespace

namespace {

TEST_F(RendererTest, BrokenTransformsAndMeshesAreSkippedWithOneLineEachAndTheRestDraws) {
    camera({0, 0, 0}, {0, 0, 10});
    box({0, 0, 6}, Vec3(1), {0.9f, 0.2f, 0.2f, 1}, "white", "Good");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    box({1, 0, 6}, Vec3(0), {1, 1, 1, 1}, "white", "Vanished");
    box({-1, 0, 6}, Vec3(1e-9f), {1, 1, 1, 1}, "white", "Tiny");
    box({0, 1, 6}, Vec3(1, nan, 1), {1, 1, 1, 1}, "white", "NotANumber");
    box({0, -1, 6}, Vec3(inf), {1, 1, 1, 1}, "white", "Endless");
    box({0, 0, 1e9f}, Vec3(1), {1, 1, 1, 1}, "white", "FarOut");
    auto& badMesh = world().create("BadMesh");
    badMesh.setPosition({0, 0, 4});
    badMesh.add<MeshRenderer>(Mesh::box(Vec3(nan)), Color{1, 1, 1, 1});

    Frame f = render();
    render();
    EXPECT_EQ(renderer().stats().objects, 1) << "only the sound box is drawn";
    EXPECT_GT(f.at(kWidth / 2, kHeight / 2).r, 120) << "the sound box is on screen";
#ifndef NDEBUG
    for (const char* name : {"Vanished", "Tiny", "NotANumber", "Endless", "FarOut"})
        EXPECT_EQ(world().log().count(std::string("Renderer: ") + name + " (mesh"), 1u) << name;
    EXPECT_EQ(world().log().count("has non-finite vertex data"), 1u);
    EXPECT_EQ(world().log().count("Renderer: Good"), 0u);
#endif
}

TEST_F(RendererTest, ABoxFlattenedToNothingInOneAxisIsLitLikeAThinOne) {
    auto& rs = world().renderSettings();
    rs.fog = false;
    rs.sunDirection = {0, -1, 0};
    rs.highQuality = false;
    camera({0, 5, 0.01f}, {0, 0, 0});
    auto& flat = box({-1.2f, 0, 0}, Vec3(2, 0, 2), {0.8f, 0.8f, 0.8f, 1}, "white", "Flat");
    box({1.2f, 0, 0}, Vec3(2, 0.01f, 2), {0.8f, 0.8f, 0.8f, 1}, "white", "Thin");
    Frame f = render();
    auto& cam = *world().find("Camera")->get<eng::Camera>();
    const Pixel a = f.mean(project(cam, {-1.2f, 0, 0}));
    const Pixel b = f.mean(project(cam, {1.2f, 0.005f, 0}));
    EXPECT_NEAR(a.brightness(), b.brightness(), 6)
        << "flat " << a.brightness() << " thin " << b.brightness();
    EXPECT_GT(a.brightness(), 150) << "faces the sun";
    (void)flat;
}

TEST_F(RendererTest, ACameraWithNoSizeOrBrokenFieldsStillDrawsWhatItFaces) {
    auto& parent = world().create("Rig");
    parent.setLocalScale(Vec3(0));
    auto& o = world().create("Camera", &parent);
    o.setLocalPosition({0, 0, 0});
    auto& cam = o.add<eng::Camera>(std::numeric_limits<float>::quiet_NaN());
    cam.nearClip = std::numeric_limits<float>::quiet_NaN();
    cam.farClip = std::numeric_limits<float>::infinity();
    box({0, 0, 6}, Vec3(2), {0.9f, 0.2f, 0.2f, 1}, "white", "Ahead");
    Frame f = render();
    EXPECT_EQ(renderer().stats().objects, 1);
    EXPECT_GT(f.at(kWidth / 2, kHeight / 2).r, 120) << "the box ahead is on screen";
}

TEST_F(RendererTest, ASunWithNothingToCastAShadowLeavesTheGroundLit) {
    auto& rs = world().renderSettings();
    rs.fog = false;
    rs.sunDirection = {0, -1, 0};
    auto& ground = world().create("Ground");
    ground.add<MeshRenderer>(Mesh::plane({40, 40}), Color{0.9f, 0.9f, 0.9f, 1}).castsShadows =
        false;
    auto& cam = camera({0, 6, -6}, {0, 0, 0});
    rs.highQuality = true;
    const Pixel high = render().mean(project(cam, {0, 0, 0}));
    rs.highQuality = false;
    const Pixel low = render().mean(project(cam, {0, 0, 0}));
    EXPECT_NEAR(high.brightness(), low.brightness(), 4);
    // Nothing at all but the sky.
    ground.destroy();
    world().advance(0.016f);
    rs.highQuality = true;
    Frame f = render();
    EXPECT_EQ(renderer().stats().objects, 0);
    EXPECT_GT(f.at(kWidth / 2, 2).b, 100) << "the sky is drawn";
}

} // namespace

TEST_F(RendererTest, ASoftwareRasteriserDrawsALargeViewSmallerAndScalesItUpToTheWholeFrame) {
    // The limit set to a quarter of this frame's pixels: the view is drawn at half its width
    // and height at either quality, then fills the frame as the full-size view does.
    if (!renderer().softwareRasteriser()) GTEST_SKIP() << "a GPU draws the view at full size";
    world().renderSettings().fog = false;
    world().renderSettings().sky = {0.2f, 0.45f, 0.85f, 1};
    auto& cam = camera({0, 0, -5}, {0, 0, 0});
    auto& square = box({0, 0, 0}, Vec3(2, 2, 0.1f), {0.9f, 0.1f, 0.1f, 1});
    square.material.unlit = true;
    square.object().setEulerAngles({0, 0, 20});
    const Vec2 centre = project(cam, {0, 0, 0});
    for (bool hq : {true, false}) {
        SCOPED_TRACE(hq ? "high quality" : "low quality");
        world().renderSettings().highQuality = hq;
        renderer().softwareViewPixels(0.f); // no limit
        const Frame full = render();
        renderer().softwareViewPixels(kWidth * kHeight / 4.f);
        EXPECT_NEAR(renderer().viewScale(hq), 0.5f, 0.01f);
        const Frame scaled = render();
        // The sky reaches every corner and the square sits where it does in the full view.
        for (Vec2 corner :
             {Vec2(2, 2), Vec2(kWidth - 3, 2), Vec2(2, kHeight - 3), Vec2(kWidth - 3, kHeight - 3)})
            EXPECT_LT(scaled.mean(corner, 1).distanceTo(full.mean(corner, 1)), 12.f)
                << corner.x << "," << corner.y;
        EXPECT_GT(scaled.mean(centre).r, 200);
        EXPECT_LT(scaled.mean(centre).distanceTo(full.mean(centre)), 12.f);
        // The low-health state drains the scaled view's color as it does the full one's.
        world().renderSettings().desaturation = 1.f;
        const Pixel grey = render().mean(centre);
        world().renderSettings().desaturation = 0.f;
        EXPECT_LT(std::abs(grey.r - grey.g), 40) << grey.r << "," << grey.g << "," << grey.b;
        EXPECT_GT(grey.r, 40) << "grey, not black";
    }
    // A frame within the limit is drawn at its full size.
    renderer().softwareViewPixels(dev::Renderer::kSoftwareViewPixels);
    EXPECT_FLOAT_EQ(renderer().viewScale(true), 1.f);
}
