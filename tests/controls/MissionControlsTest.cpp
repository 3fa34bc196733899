// The mission's on-screen controls with several fingers at once: the stick walks (and
// sprints), a drag on the right half turns the view, the fire button fires, all in the same
// frames; lifting, cancelling or pausing leaves nothing held.
#include "scenes/MissionControls.h"

#include "controls/InputControl.h"
#include "controls/TouchDragControll.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"
#include "kits/Joystick.h"
#include "mission/GameManager.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace eng;
using namespace physics;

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
    scenes::MissionControls c;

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
        auto& canvas = eng::ui::canvas(w, "CanvasMain", 1);
        hud = &eng::ui::element(w, canvas, "HUD", Anchors::stretch(), {0, 0}, {0, 0});
        gm->HUD = hud;
        c = scenes::buildMissionControls(w, *hud, *bridge, *gm);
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

// A touch belongs to the control it starts on: one that begins on reload, switch, zoom, the
// stick, the zoom slider or pause and then sweeps across the look half never turns the view,
// also when its control is hidden under it halfway; the slider's drag moves the zoom only.
TEST_F(Mission, ATouchThatStartsOnAControlNeverLooks) {
    bridge->ZoomBtn(); // shows the zoom slider
    frame();
    ASSERT_TRUE(c.zoomSlider->activeInHierarchy());
    auto* slider = gm->ZoomSlider.get();
    ASSERT_NE(slider, nullptr);
    struct Case {
        Object* control;
        bool hideHalfway;
    };
    const Case cases[] = {
        {c.reload, false},     {c.switchWeapon, false}, {c.zoom, false},  {c.joyStick, false},
        {c.zoomSlider, false}, {c.pause, false},        {c.reload, true}, {c.zoomSlider, true},
    };
    int id = 10;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.control->name() + (k.hideHalfway ? " hidden halfway" : ""));
        k.control->setActive(true);
        const float yaw = fps->yaw(), pitch = fps->pitch();
        const float zoomBefore = slider->value();
        const Vec2 at = centreOf(k.control);
        ++id;
        frame([&] { down(id, at); });
        for (int i = 1; i <= 12; ++i) {
            if (k.hideHalfway && i == 6) k.control->setActive(false);
            frame([&] { move(id, at + Vec2(-30.f * i, 12.f * i)); });
            EXPECT_EQ(bridge->lookX, 0.f);
            EXPECT_EQ(bridge->lookY, 0.f);
        }
        frame([&] { up(id, at + Vec2(-360, 144)); });
        frame();
        EXPECT_FLOAT_EQ(fps->yaw(), yaw);
        EXPECT_FLOAT_EQ(fps->pitch(), pitch);
        EXPECT_FALSE(bridge->reloadPress) << "nothing stays held";
        EXPECT_EQ(bridge->moveX, 0.f);
        EXPECT_EQ(bridge->moveY, 0.f);
        if (k.control == c.zoomSlider && !k.hideHalfway) {
            EXPECT_GT(slider->value(), zoomBefore + 0.2f) << "the drag moved the zoom";
        }
        k.control->setActive(true);
    }
    // A finger on free screen still looks afterwards.
    frame([&] { down(40, {900, 500}); });
    frame([&] { move(40, {960, 500}); });
    EXPECT_GT(bridge->lookX, 0.f);
}

// A second finger on the stick takes nothing over and does not look; the first keeps walking.
TEST_F(Mission, TwoFingersOnTheStick) {
    const Vec2 stick = centreOf(c.joyStick);
    frame([&] { down(1, stick); });
    frame([&] {
        move(1, stick + Vec2(0, 60));
        down(2, stick + Vec2(20, 0));
    });
    frame([&] {
        move(1, stick + Vec2(0, 60));
        move(2, stick + Vec2(700, 0)); // slides far into the look half
    });
    EXPECT_NEAR(bridge->moveY, 60.f / 110.f, 1e-4);
    EXPECT_EQ(bridge->lookX, 0.f);
    frame([&] {
        up(2, stick + Vec2(700, 0));
        move(1, stick + Vec2(0, 60));
    });
    EXPECT_NEAR(bridge->moveY, 60.f / 110.f, 1e-4) << "the first finger still holds it";
}

// Every control a thumb presses is at least 9 mm on its short side on a 6.5-inch 2400 x 1080
// phone and a 4.5-inch 854 x 480 one (and at 4:3), lies on the screen, and overlaps no other
// (the cell's two controls share one place and never show together).
TEST_F(Mission, ControlsAreBigEnoughForAThumbAndNeverOverlap) {
    struct Screen {
        int width, height;
        float inches;
    };
    for (const Screen& s : {Screen{2400, 1080, 6.5f}, Screen{854, 480, 4.5f},
                            Screen{1024, 768, 7.9f}, Screen{1280, 720, 5.5f}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        w.setScreenSize(s.width, s.height);
        for (Object* o : c.all())
            o->setActive(true);
        w.ui().layout();
        const float ppi = std::hypot(float(s.width), float(s.height)) / s.inches;
        const float mmPerPixel = 25.4f / ppi;
        const float scale = w.ui().canvasScale();
        std::vector<Rect> rects;
        for (Object* o : c.all()) {
            const Rect r = o->get<RectTransform>()->rectInCanvas();
            const float shortSide = std::min(r.width(), r.height()) * scale * mmPerPixel;
            EXPECT_GE(shortSide, 9.f) << o->name();
            const Vec2 canvas = w.ui().canvasSize();
            EXPECT_GE(r.min.x, 0.f) << o->name();
            EXPECT_GE(r.min.y, 0.f) << o->name();
            EXPECT_LE(r.max.x, canvas.x) << o->name();
            EXPECT_LE(r.max.y, canvas.y) << o->name();
            rects.push_back(r);
        }
        const auto all = c.all();
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                if (all[i] == c.cellActivator && all[j] == c.cellCollector) continue;
                const Rect &a = rects[i], &b = rects[j];
                const bool overlap = a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y &&
                                     b.min.y < a.max.y;
                EXPECT_FALSE(overlap) << all[i]->name() << " and " << all[j]->name();
            }
        // The right fire button stays out of the street's pavements, in the bottom quarter
        // of a corner; the crosshair is where the shot goes.
        const Rect fire = rects[1];
        EXPECT_LT(fire.max.y, w.ui().canvasSize().y * 0.35f);
        EXPECT_EQ(w.ui().hitTest(*w.ui().screenCenterOf(*c.crosshair)) == c.crosshair, false)
            << "the crosshair lets the look through";
    }
}
