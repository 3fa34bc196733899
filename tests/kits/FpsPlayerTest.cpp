// The player's body and view: walking on a floor, climbing a step, stopping at a wall, looking
// by lookX/lookY as rates per scaled second x sensitivity, zoom and the look rate through it.
#include "KitFixture.h"

#include "engine/Camera.h"
#include "physics/CharacterMover.h"

namespace kittest {
namespace {

using FpsPlayerTest = KitFixture;

TEST_F(FpsPlayerTest, walksForwardOnTheFloorAtWalkingSpeed) {
    floor();
    auto& p = makePlayer({0, 0, 0});
    frames(10); // settle on the floor
    eng::Vec3 start = p.object().position();
    EXPECT_NEAR(start.y, 0, 0.05f);
    in->moveY = 1;
    frames(50); // 1 s
    eng::Vec3 d = p.object().position() - start;
    EXPECT_NEAR(d.z, p.walkSpeed, 0.3f);
    EXPECT_NEAR(d.x, 0, 0.05f);
    EXPECT_NEAR(p.object().position().y, 0, 0.05f);

    // Facing +x (heading 90), forward is +x; sprinting is faster.
    p.setLook(90, 0);
    in->sprintHold = true;
    start = p.object().position();
    frames(50);
    d = p.object().position() - start;
    EXPECT_NEAR(d.x, p.sprintSpeed, 0.4f);
    EXPECT_NEAR(d.z, 0, 0.05f);
}

TEST_F(FpsPlayerTest, climbsAStepAndStopsAtAWall) {
    floor();
    box("Step", {0, 0.125f, 4}, {4, 0.25f, 2}); // 0.25 m high, from z 3 to 5
    box("Wall", {0, 1.5f, 8}, {4, 3, 0.5f});    // face at z 7.75
    auto& p = makePlayer({0, 0, 0});
    frames(10);
    in->moveY = 1;
    frames(60);
    EXPECT_NEAR(p.object().position().y, 0.25f, 0.06f)
        << "on the step at z " << p.object().position().z;
    frames(200);
    float z = p.object().position().z;
    EXPECT_LT(z, 7.75f - 0.35f) << "the capsule stops short of the wall";
    EXPECT_GT(z, 7.75f - 0.5f);
}

TEST_F(FpsPlayerTest, fallsUnderGravityAndJumps) {
    floor();
    auto& p = makePlayer({0, 2, 0});
    frames(60);
    EXPECT_NEAR(p.object().position().y, 0, 0.05f);
    in->jumpPress = true;
    frames(1);
    in->jumpPress = false;
    float top = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        top = std::max(top, p.object().position().y);
    }
    EXPECT_GT(top, 0.6f);
    EXPECT_NEAR(p.object().position().y, 0, 0.05f);
}

// The look axes are rates per second: a second of lookX 2 at sensitivity 1.5 turns 2 x 1.5 x 60
// degrees whatever the frame time, scaled by the time scale, with lookY inverted on request.
TEST_F(FpsPlayerTest, lookTurnsByRateTimesSensitivityPerScaledSecond) {
    struct Case {
        float frame, timeScale, lookX, lookY;
        bool invert;
        float yawPerSecond, pitchPerSecond;
    };
    const Case cases[] = {
        {1.f / 60, 1.f, 2.f, 0.f, false, 180.f, 0.f},
        {1.f / 30, 1.f, 2.f, 0.f, false, 180.f, 0.f},
        {1.f / 120, 1.f, 2.f, 0.f, false, 180.f, 0.f},
        {1.f / 60, 0.5f, 0.4f, 0.2f, false, 18.f, -9.f},
        {1.f / 60, 0.f, 2.f, 1.f, false, 0.f, 0.f},
        {1.f / 30, 1.f, 0.f, 0.2f, true, 0.f, 18.f},
    };
    for (const Case& c : cases) {
        eng::World world;
        physics::PhysicsWorld::of(world);
        RecordingHooks hooks{world};
        auto& p = kits::FpsPlayer::create(world, {0, 0, 0});
        auto& input = p.object().add<TestInput>();
        p.lookSensitivity = 1.5f;
        p.invertLook = c.invert;
        world.advance(c.frame); // the start step sets the time scale to 1
        world.setTimeScale(c.timeScale);
        float yaw = p.yaw(), pitch = p.pitch();
        input.lookX = c.lookX;
        input.lookY = c.lookY;
        const int n = static_cast<int>(std::lround(0.5f / c.frame));
        for (int i = 0; i < n; ++i)
            world.advance(c.frame);
        EXPECT_NEAR(std::remainder(p.yaw() - yaw, 360.f), 0.5f * c.yawPerSecond, 1e-2f)
            << "frame " << c.frame << " scale " << c.timeScale;
        EXPECT_NEAR(p.pitch() - pitch, 0.5f * c.pitchPerSecond, 1e-2f)
            << "frame " << c.frame << " scale " << c.timeScale;
    }
}

// Zoomed, the rate narrows with the view: a turn moves a point near the middle by the same
// share of the screen as unzoomed, at every slider position, and the slider narrows the view.
TEST_F(FpsPlayerTest, zoomedLookMovesTheSameShareOfTheScreen) {
    RecordingHooks hooks{w};
    floor();
    auto& p = makePlayer();
    frames(1);
    eng::Camera* cam = p.camera();
    ASSERT_TRUE(cam);
    const float base = p.effectiveSensitivity();
    for (float slider : {0.f, 0.5f, 1.f}) {
        hooks.slider = slider;
        in->zoomHold = true;
        frames(40);
        const float fov = cam->fieldOfView;
        EXPECT_NEAR(fov, p.zoomedFov(slider), 1e-3f);
        const float halfBase = std::tan(glm::radians(p.baseFov) / 2);
        const float halfZoom = std::tan(glm::radians(fov) / 2);
        // Share of the half-screen crossed by a 1-unit-rate turn of one second, zoomed vs not.
        const float turnZoomed = p.effectiveSensitivity() * kits::FpsPlayer::kLookRateScale;
        const float turnBase = base * kits::FpsPlayer::kLookRateScale;
        const float shareZoomed = std::tan(glm::radians(turnZoomed) / 20) / halfZoom;
        const float shareBase = std::tan(glm::radians(turnBase) / 20) / halfBase;
        EXPECT_NEAR(shareZoomed / shareBase, 1.f, 0.01f) << "slider " << slider;
        in->zoomHold = false;
        frames(40);
    }
    EXPECT_LT(p.zoomedFov(1.f), p.zoomedFov(0.f) / 3.f) << "the slider's far end magnifies";
    EXPECT_FLOAT_EQ(p.zoomedFov(0.f), p.zoomFov);
}

TEST_F(FpsPlayerTest, pitchStopsAtItsLimit) {
    floor();
    auto& p = makePlayer();
    frames(1);
    in->lookY = 50;
    frames(10);
    EXPECT_FLOAT_EQ(p.pitch(), -p.pitchLimit);
    in->lookY = -50;
    frames(10);
    EXPECT_FLOAT_EQ(p.pitch(), p.pitchLimit);
}

TEST_F(FpsPlayerTest, zoomNarrowsTheViewToTheWeaponsFovAndBack) {
    floor();
    auto& p = makePlayer();
    frames(1);
    eng::Camera* cam = p.camera();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.f);
    in->zoomHold = true;
    frames(30);
    EXPECT_FLOAT_EQ(cam->fieldOfView, testRifle().zoomFov);
    in->zoomHold = false;
    frames(30);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.f);
}

TEST_F(FpsPlayerTest, noMovementWhileFrozen) {
    floor();
    auto& p = makePlayer();
    frames(5);
    eng::Vec3 at = p.object().position();
    w.setTimeScale(0);
    in->moveY = 1;
    frames(20);
    EXPECT_LT(glm::length(p.object().position() - at), 1e-4f);
}

} // namespace
} // namespace kittest
