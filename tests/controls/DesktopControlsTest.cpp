// The desktop's stand-in for the touch controls: keys walk and sprint, the mouse looks while
// its right button (or the toggle) holds mouse look, "Fire" fires, and a lost controller or
// lost focus leaves nothing firing or walking.
#include "scenes/DesktopControls.h"

#include "controls/InputControl.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "scenes/InputBindings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace eng;
using namespace physics;

namespace {

struct Desk : ::testing::Test {
    World w;
    kits::FpsPlayer* fps = nullptr;
    InputControl* bridge = nullptr;
    scenes::DesktopControls* desk = nullptr;

    Desk() {
        scenes::bindInputs(w.input());
        PhysicsWorld::of(w);
        auto& ground = w.create("Ground");
        ground.setPosition({0, -0.5f, 0});
        ground.add<BoxCollider>(Vec3(200, 1, 200));
        fps = &kits::FpsPlayer::create(w, {0, 0.1f, 0});
        bridge = &fps->object().add<InputControl>();
        desk = &fps->object().add<scenes::DesktopControls>();
        w.advance(1.f / 60);
    }
    template <class F>
    void frame(F&& events) {
        w.input().beginFrame();
        events();
        w.advance(1.f / 60);
    }
    void frame() {
        frame([] {});
    }
};

} // namespace

TEST_F(Desk, KeysWalkAndTheSprintKeySprints) {
    const Vec3 start = fps->object().position();
    for (int i = 0; i < 30; ++i)
        frame([&] { w.input().setKey("w", true); });
    EXPECT_NEAR(bridge->moveY, 0.7f, 1e-5);
    EXPECT_FALSE(bridge->sprintHold);
    EXPECT_GT(fps->object().position().z, start.z + 0.5f);
    frame([&] { w.input().setKey("left shift", true); });
    EXPECT_TRUE(bridge->sprintHold);
    frame([&] {
        w.input().setKey("w", false);
        w.input().setKey("left shift", false);
    });
    EXPECT_EQ(bridge->moveY, 0.f);
    EXPECT_FALSE(bridge->sprintHold);
}

TEST_F(Desk, TheMouseLooksOnlyWhileMouseLookIsOn) {
    const float yaw0 = fps->yaw();
    frame([&] { w.input().addRawDelta("mouse x", 20.f); });
    EXPECT_EQ(bridge->lookX, 0.f);
    frame([&] {
        w.input().setKey("mouse 1", true);
        w.input().addRawDelta("mouse x", 20.f);
    });
    EXPECT_NEAR(bridge->lookX, 3.f, 1e-5);
    frame(); // the kit's view steps before the bridge's writers, so it turns a frame later
    EXPECT_GT(std::remainder(fps->yaw() - yaw0, 360.f), 1.f);
    frame([&] {
        w.input().setKey("mouse 1", false);
        w.input().setKey("tab", true);
    });
    frame([&] { w.input().addRawDelta("mouse y", 1e9f); }); // a wild reading is limited
    EXPECT_EQ(bridge->lookY, 4.f);
    EXPECT_TRUE(desk->mouseLookOn());
}

TEST_F(Desk, FireFollowsTheButtonAndALostControllerStopsIt) {
    const std::string fireKey = scenes::findBinding("Fire")->positive.back();
    frame([&] { w.input().setKey(fireKey, true); });
    EXPECT_TRUE(bridge->fireHold);
    frame();
    EXPECT_TRUE(bridge->fireHold);
    frame([&] {
        w.input().setRawAxis("pad left y", 1.f);
        w.input().releaseAll(); // the controller (or the window focus) went away
    });
    EXPECT_FALSE(bridge->fireHold);
    EXPECT_EQ(bridge->moveY, 0.f);
}

TEST_F(Desk, ReloadAndZoomKeysCallTheirOperations) {
    frame([&] { w.input().setKey("r", true); });
    EXPECT_TRUE(bridge->reloadPress);
    frame([&] { w.input().setKey("r", false); });
    EXPECT_FALSE(bridge->reloadPress);
    frame([&] { w.input().setKey("z", true); });
    EXPECT_TRUE(bridge->zoomHold);
    frame([&] { w.input().setKey("z", false); });
    EXPECT_TRUE(bridge->zoomHold);
}
