// The player's body and view: walking on a floor, climbing a step, stopping at a wall, looking
// by lookX/lookY x sensitivity x time scale, the zoom slider's sensitivity term, and zoom.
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

TEST_F(FpsPlayerTest, lookTurnsByAxisTimesSensitivityTimesTimeScale) {
    struct Case {
        float timeScale, slider, lookX, lookY;
        float yawPerFrame, pitchPerFrame;
    };
    // Sensitivity 1.5; the slider at v multiplies it by (1.4 - v) x 1.25 while v > 0.
    const Case cases[] = {
        {1.f, 0.f, 2.f, 0.f, 3.f, 0.f},
        {0.5f, 0.f, 2.f, 1.f, 1.5f, -0.75f},
        {0.f, 0.f, 2.f, 1.f, 0.f, 0.f},
        {1.f, 0.6f, 2.f, 0.f, 3.f * 0.8f * 1.25f, 0.f},
        {1.f, 0.005f, 0.f, -2.f, 0.f, 3.f * 1.395f * 1.25f},
    };
    for (const Case& c : cases) {
        eng::World world;
        eng::PhysicsWorld::of(world);
        RecordingHooks hooks{world};
        hooks.slider = c.slider;
        auto& p = kits::FpsPlayer::create(world, {0, 0, 0});
        auto& input = p.object().add<TestInput>();
        p.lookSensitivity = 1.5f;
        world.advance(kFrame); // the start step sets the time scale to 1
        world.setTimeScale(c.timeScale);
        float yaw = p.yaw(), pitch = p.pitch();
        input.lookX = c.lookX;
        input.lookY = c.lookY;
        for (int i = 0; i < 4; ++i)
            world.advance(kFrame);
        EXPECT_NEAR(p.yaw() - yaw, 4 * c.yawPerFrame, 1e-3f)
            << "scale " << c.timeScale << " slider " << c.slider;
        EXPECT_NEAR(p.pitch() - pitch, 4 * c.pitchPerFrame, 1e-3f)
            << "scale " << c.timeScale << " slider " << c.slider;
    }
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
