// The movement stick: axes follow one finger within reach, several fingers, and reset (what
// pausing relies on): nothing stays held, and the finger that held it cannot drag it on.
#include "kits/Joystick.h"

#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {

struct StickWorld : ::testing::Test {
    World w; // 1280x720: one canvas unit is one pixel
    Object& canvas = ui::canvas(w);
    Image& base = ui::image(w, canvas, "JoyStick", Anchors::bottomLeft(), {200, 200}, {240, 240});
    Object& knob =
        ui::image(w, base.object(), "Knob", Anchors::center(), {0, 0}, {90, 90}).object();
    kits::Joystick& stick = base.object().add<kits::Joystick>();

    StickWorld() {
        stick.movementRange = 100.f;
        stick.knob = &knob;
        knob.get<Image>()->setRaycastTarget(false);
        w.advance(1.f / 60);
    }
};

} // namespace

TEST_F(StickWorld, AxesAreTheOffsetAsAFractionOfTheReachLimitedToTheCircle) {
    struct Case {
        Vec2 at;
        Vec2 axes;
    };
    const Case cases[] = {
        {{200, 200}, {0, 0}},
        {{250, 200}, {0.5f, 0}},
        {{200, 280}, {0, 0.8f}},
        {{200, 120}, {0, -0.8f}},
        {{500, 200}, {1, 0}},             // past the reach: pinned to the rim
        {{300, 300}, {0.7071f, 0.7071f}}, // diagonally past the reach: on the rim, not the corner
    };
    w.ui().pointerDown(1, {200, 200});
    for (const Case& c : cases) {
        w.ui().pointerMove(1, c.at);
        EXPECT_NEAR(stick.horizontal(), c.axes.x, 1e-3) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(stick.vertical(), c.axes.y, 1e-3) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(knob.localPosition().x, c.axes.x * 100.f, 0.1f);
        EXPECT_NEAR(knob.localPosition().y, c.axes.y * 100.f, 0.1f);
    }
    w.ui().pointerUp(1, {300, 300});
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.axes(), Vec2(0));
    EXPECT_EQ(knob.localPosition(), Vec3(0));
}

TEST_F(StickWorld, TheFirstFingerKeepsTheStickAndASecondOneDoesNotTakeItOver) {
    w.ui().pointerDown(1, {250, 200});
    w.ui().pointerDown(2, {200, 150});
    EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-4);
    w.ui().pointerMove(2, {200, 100});
    EXPECT_NEAR(stick.vertical(), 0.f, 1e-4);
    w.ui().pointerUp(2, {200, 100});
    EXPECT_TRUE(stick.held()); // the second finger lifting lets nothing go
    EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-4);
}

TEST_F(StickWorld, ResetLetsGoAndTheReleasedFingerMovesNothingUntilItTouchesAgain) {
    w.ui().pointerDown(1, {200, 200});
    w.ui().pointerMove(1, {200, 290});
    ASSERT_NEAR(stick.vertical(), 0.9f, 1e-4);

    stick.reset();
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.axes(), Vec2(0));
    EXPECT_EQ(knob.localPosition(), Vec3(0));

    w.ui().pointerMove(1, {200, 300}); // the same finger, still down
    EXPECT_EQ(stick.axes(), Vec2(0));
    EXPECT_FALSE(stick.held());
    w.ui().pointerUp(1, {200, 300});
    EXPECT_EQ(stick.axes(), Vec2(0));

    w.ui().pointerDown(1, {150, 200}); // a fresh touch takes it again
    EXPECT_TRUE(stick.held());
    EXPECT_NEAR(stick.horizontal(), -0.5f, 1e-4);
}

TEST_F(StickWorld, ACancelledTouchAndADisabledStickLeaveNothingHeld) {
    w.ui().pointerDown(1, {260, 200});
    w.ui().pointerCancel(1);
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.axes(), Vec2(0));

    w.ui().pointerDown(2, {260, 200});
    ASSERT_TRUE(stick.held());
    base.object().setActive(false);
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.axes(), Vec2(0));
}

TEST_F(StickWorld, AnUpWithoutADownAndAMoveBeforeADownDoNothing) {
    w.ui().pointerMove(7, {260, 200});
    w.ui().pointerUp(7, {260, 200});
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.axes(), Vec2(0));
    stick.reset(); // resetting an idle stick is harmless
    w.ui().pointerDown(7, {260, 200});
    EXPECT_NEAR(stick.horizontal(), 0.6f, 1e-4);
}
