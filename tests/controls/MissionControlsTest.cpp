// The mission's on-screen controls with several fingers at once: the stick walks (and
// sprints), a drag on the right half turns the view, the fire button fires, all in the same
// frames; lifting, cancelling or pausing leaves nothing held.
#include "scenes/MissionControls.h"

#include "controls/InputControl.h"
#include "controls/TouchDragControll.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"
#include "kits/Joystick.h"
#include "mission/GameManager.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "scenes/WidgetBuild.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {

class LevelProbe : public Behaviour {
public:
    int firstShots = 0;
    LevelProbe() { op("FirstShot", &LevelProbe::FirstShot); }
    void FirstShot() { ++firstShots; }
};

struct Mission : ::testing::Test {
    World w; // 1280 x 720: canvas units are pixels
    kits::FpsPlayer* fps = nullptr;
    InputControl* bridge = nullptr;
    GameManager* gm = nullptr;
    LevelProbe* level = nullptr;
    Object* hud = nullptr;
    controls::MissionControls c;

    Mission() {
        PhysicsWorld::of(w);
        auto& ground = w.create("Ground");
        ground.setPosition({0, -0.5f, 0});
        ground.add<BoxCollider>(Vec3(200, 1, 200));
        fps = &kits::FpsPlayer::create(w, {0, 0.1f, 0});
        bridge = &fps->object().add<InputControl>();
        gm = &w.create("GameManager").add<GameManager>();
        level = &w.create("Level1").add<LevelProbe>();
        gm->CurLevelObj = &level->object();
        auto& canvas = scenes::widgets::canvas(w, "CanvasMain", 1);
        hud = &scenes::widgets::element(w, canvas, "HUD", Anchors::stretch(), {0, 0}, {0, 0});
        gm->HUD = hud;
        c = controls::buildMissionControls(w, *hud, *bridge, *gm);
        w.advance(1.f / 60);
        w.setTimeScale(1.f);
    }
    // A finger reaches the input state and the interface together, as on the device.
    void down(int id, Vec2 p) {
        w.input().touchDown(id, p);
        w.ui().pointerDown(id, p);
    }
    void move(int id, Vec2 p) {
        w.input().touchMove(id, p);
        w.ui().pointerMove(id, p);
    }
    void up(int id, Vec2 p) {
        w.input().touchUp(id, p);
        w.ui().pointerUp(id, p);
    }
    void cancel(int id) {
        w.input().touchCancel(id);
        w.ui().pointerCancel(id);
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
    Vec2 centreOf(Object* o) { return *w.ui().screenCenterOf(*o); }
};

} // namespace

TEST_F(Mission, ControlsAreWhereTwoThumbsReachThem) {
    const float W = 1280, H = 720;
    Vec2 stick = centreOf(c.joyStick), fire = centreOf(c.fire), fireLeft = centreOf(c.fireLeft);
    EXPECT_LT(stick.x, W / 4);
    EXPECT_LT(stick.y, H / 2);
    EXPECT_GT(fire.x, W / 2);
    EXPECT_LT(fireLeft.x, W / 2);
    EXPECT_GT(centreOf(c.reload).x, W / 2);
    EXPECT_GT(centreOf(c.zoom).x, W / 2);
    EXPECT_GT(centreOf(c.switchWeapon).x, W / 2);
    for (Object* o : {c.joyStick, c.fire, c.fireLeft, c.reload, c.zoom, c.switchWeapon})
        EXPECT_TRUE(w.ui().hitTest(centreOf(o)) == o ||
                    w.ui().hitTest(centreOf(o))->isDescendantOf(o))
            << o->name();
    EXPECT_EQ(gm->JoyStick.get(), c.joyStick->get<kits::Joystick>());
    EXPECT_NE(fps->object().get<TouchDragControll>(), nullptr);
}

TEST_F(Mission, WalkLookAndFireTogetherWithTwoThumbs) {
    // Left thumb on the stick; the right thumb presses FIRE and aims by dragging from it.
    const Vec3 start = fps->object().position();
    const float yaw0 = fps->yaw();
    const Vec2 stick = centreOf(c.joyStick), fire = centreOf(c.fire);
    frame([&] {
        down(1, stick);
        down(2, fire);
    });
    EXPECT_TRUE(bridge->fireHold);
    EXPECT_EQ(level->firstShots, 1);
    for (int i = 1; i <= 30; ++i) {
        frame([&] {
            move(1, stick + Vec2(0, 80));     // forwards, not far enough to sprint
            move(2, fire - Vec2(4.f * i, 0)); // sliding off the button keeps it held
        });
        EXPECT_TRUE(bridge->fireHold);
        EXPECT_LT(bridge->lookX, 0.f);
        EXPECT_NEAR(bridge->moveY, 80.f / 110.f, 1e-4);
    }
    EXPECT_FALSE(w.log().contains("Sprinting"));
    EXPECT_GT(fps->object().position().z, start.z + 0.5f); // heading 0 faces +z
    const float turned = std::remainder(fps->yaw() - yaw0, 360.f);
    EXPECT_LT(turned, -1.f);
    EXPECT_EQ(level->firstShots, 1);

    frame([&] { move(1, stick + Vec2(0, 110)); }); // all the way: sprint
    EXPECT_TRUE(bridge->sprintHold);
    EXPECT_TRUE(w.log().contains("Sprinting"));

    frame([&] {
        up(1, stick + Vec2(0, 110));
        up(2, fire - Vec2(120, 0));
    });
    EXPECT_FALSE(bridge->fireHold);
    EXPECT_EQ(bridge->lookX, 0.f);
    frame();
    EXPECT_EQ(bridge->moveY, 0.f);
    EXPECT_FALSE(bridge->sprintHold);
}

TEST_F(Mission, TheLeftFireButtonFiresWhileTheRightThumbLooks) {
    const float yaw0 = fps->yaw();
    frame([&] {
        down(1, centreOf(c.fireLeft));
        down(2, {900, 300});
    });
    for (int i = 1; i <= 10; ++i)
        frame([&] { move(2, {900.f + 5.f * i, 300}); });
    EXPECT_TRUE(bridge->fireHold);
    EXPECT_GT(std::remainder(fps->yaw() - yaw0, 360.f), 1.f);
}

TEST_F(Mission, ACancelledFireTouchDoesNotLeaveTheGunFiring) {
    frame([&] { down(3, centreOf(c.fire)); });
    ASSERT_TRUE(bridge->fireHold);
    frame([&] { cancel(3); });
    EXPECT_FALSE(bridge->fireHold);
}

TEST_F(Mission, TwoThumbsOnTheFireButtonsFireUntilTheLastLifts) {
    frame([&] {
        down(3, centreOf(c.fire));
        down(4, centreOf(c.fireLeft));
    });
    frame([&] { up(3, centreOf(c.fire)); });
    EXPECT_TRUE(bridge->fireHold);
    frame([&] { up(4, centreOf(c.fireLeft)); });
    EXPECT_FALSE(bridge->fireHold);
}

TEST_F(Mission, PausingReleasesTheStickAndTheTrigger) {
    const Vec2 stick = centreOf(c.joyStick);
    frame([&] {
        down(1, stick);
        down(3, centreOf(c.fire));
    });
    frame([&] { move(1, stick + Vec2(0, 100)); });
    ASSERT_TRUE(c.joyStick->get<kits::Joystick>()->held());
    gm->PauseGame(true);
    EXPECT_FALSE(c.joyStick->get<kits::Joystick>()->held());
    EXPECT_FALSE(bridge->fireHold);
    frame([&] { move(1, stick + Vec2(0, 50)); });
    gm->PauseGame(false);
    frame([&] { move(1, stick + Vec2(0, 60)); }); // the same finger is not walking any more
    frame();
    EXPECT_EQ(bridge->moveY, 0.f);
    EXPECT_FALSE(bridge->fireHold);
}

TEST_F(Mission, ZoomAndSwitchButtonsCallTheBridge) {
    auto tap = [&](Object* o) {
        frame([&] { down(5, centreOf(o)); });
        frame([&] { up(5, centreOf(o)); });
    };
    tap(c.zoom);
    EXPECT_TRUE(bridge->zoomHold);
    tap(c.zoom);
    EXPECT_FALSE(bridge->zoomHold);
    frame([&] { down(6, centreOf(c.reload)); });
    EXPECT_TRUE(bridge->reloadPress);
    frame([&] { up(6, centreOf(c.reload)); });
    EXPECT_FALSE(bridge->reloadPress);
}
