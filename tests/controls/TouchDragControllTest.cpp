// Touch-drag look: the look rate is ten times the finger's distance from a trailing anchor,
// a resting finger keeps the rate, lifting clears it, the middle column belongs to the left
// half, a finger that leaves the right half stops counting, and bad touches change nothing.
#include "controls/TouchDragControll.h"
#include "controls/InputControl.h"
#include "kits/FpsPlayer.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace eng;

namespace {

// No character kit here: the bridge's own step then writes no look axes, so what the test
// reads is what the drag wrote.
struct Drag : ::testing::Test {
    static constexpr float kDt = 0.1f;
    World w{WorldOptions{1, 1000, 500}};
    Object& player = w.create("Player");
    InputControl& bridge = player.add<InputControl>();
    TouchDragControll& drag = player.add<TouchDragControll>();

    Drag() { w.advance(kDt); }
    template <class F>
    void frame(F&& events) {
        w.input().beginFrame();
        events();
        w.advance(kDt);
    }
    void frame() {
        frame([] {});
    }
    Input& in() { return w.input(); }
};

} // namespace

TEST_F(Drag, AMoveFromRestGivesTenTimesTheDistanceLimitedToFour) {
    struct Case {
        Vec2 from, to;
        float lookX, lookY;
    };
    const Case cases[] = {
        {{600, 250}, {650, 250}, 0.5f, 0.f},  // 0.05 of the width
        {{600, 250}, {550, 250}, -0.5f, 0.f}, // leftwards, still on the right half
        {{600, 200}, {600, 250}, 0.f, 1.f},   // 0.1 of the height
        {{510, 10}, {1000, 490}, 4.f, 4.f},   // half the width gives 4, not 5
        {{900, 490}, {600, 10}, -3.f, -4.f},
    };
    for (const Case& c : cases) {
        frame([&] { in().touchDown(1, c.from); });
        EXPECT_TRUE(drag.dragging());
        EXPECT_EQ(bridge.lookX, 0.f);
        frame([&] { in().touchMove(1, c.to); });
        EXPECT_NEAR(bridge.lookX, c.lookX, 1e-5) << c.from.x << "->" << c.to.x;
        EXPECT_NEAR(bridge.lookY, c.lookY, 1e-5) << c.from.y << "->" << c.to.y;
        frame([&] { in().touchUp(1, c.to); });
        EXPECT_EQ(bridge.lookX, 0.f);
        EXPECT_EQ(bridge.lookY, 0.f);
        EXPECT_FALSE(drag.dragging());
    }
}

TEST_F(Drag, TheRateFollowsTheDistanceFromAnAnchorThatTrailsTheFinger) {
    frame([&] { in().touchDown(1, {600, 250}); });
    frame([&] { in().touchMove(1, {650, 250}); }); // anchor 0.60, finger 0.65
    EXPECT_NEAR(bridge.lookX, 0.5f, 1e-5);
    // Before the next move the anchor trails 4/60 of the gap for each 60th of a second: the
    // frame of 0.1 s closes 1 - (14/15)^6 of it, 0.6 + 0.05 x 0.339 = 0.617.
    frame([&] { in().touchMove(1, {700, 250}); });
    const float trailed = 1.f - std::pow(14.f / 15.f, 6.f);
    EXPECT_NEAR(bridge.lookX, (0.70f - (0.60f + 0.05f * trailed)) * 10.f, 1e-4);
}

TEST_F(Drag, ARestingFingerKeepsTheRateAndLiftingClearsIt) {
    frame([&] { in().touchDown(1, {600, 250}); });
    frame([&] { in().touchMove(1, {640, 260}); });
    const float x = bridge.lookX, y = bridge.lookY;
    ASSERT_GT(x, 0.f);
    for (int i = 0; i < 5; ++i) {
        frame(); // stationary: the anchor creeps on, the rate stays
        EXPECT_EQ(bridge.lookX, x);
        EXPECT_EQ(bridge.lookY, y);
    }
    frame([&] { in().touchUp(1, {640, 260}); });
    EXPECT_EQ(bridge.lookX, 0.f);
    EXPECT_EQ(bridge.lookY, 0.f);
}

TEST(DragMiddle, TheMiddleColumnBelongsToTheLeftHalf) {
    // 1281 pixels wide: the middle is 640 (the remainder dropped).
    World w{WorldOptions{1, 1281, 720}};
    Object& player = w.create("Player");
    InputControl& bridge = player.add<InputControl>();
    TouchDragControll& drag = player.add<TouchDragControll>();
    w.advance(0.1f);
    auto frame = [&](auto events) {
        w.input().beginFrame();
        events();
        w.advance(0.1f);
    };
    frame([&] { w.input().touchDown(1, {640, 300}); });
    EXPECT_FALSE(drag.dragging());
    frame([&] { w.input().touchMove(1, {640, 330}); });
    EXPECT_FALSE(drag.dragging());
    EXPECT_EQ(bridge.lookY, 0.f);
    frame([&] { w.input().touchUp(1, {640, 330}); });

    frame([&] { w.input().touchDown(2, {641, 300}); });
    EXPECT_TRUE(drag.dragging());
}

TEST_F(Drag, AFingerThatSlidesIntoTheLeftHalfStopsCounting) {
    frame([&] { in().touchDown(1, {600, 250}); });
    frame([&] { in().touchMove(1, {650, 250}); });
    const float x = bridge.lookX;
    frame([&] { in().touchMove(1, {400, 250}); }); // now on the left half: ignored
    EXPECT_EQ(bridge.lookX, x);
    frame([&] { in().touchUp(1, {300, 250}); }); // its end too
    EXPECT_EQ(bridge.lookX, x);
    EXPECT_TRUE(drag.dragging());
    frame(); // no finger remains: dragging ends, the axes survive this frame
    EXPECT_FALSE(drag.dragging());
    EXPECT_EQ(bridge.lookX, x);
    frame(); // and are cleared at the start of the next
    EXPECT_EQ(bridge.lookX, 0.f);
}

TEST_F(Drag, ANewTouchBeginsAtRestWhereverTheLastDragEnded) {
    frame([&] { in().touchDown(1, {600, 250}); });
    frame([&] { in().touchMove(1, {900, 250}); });
    frame([&] { in().touchUp(1, {900, 250}); });
    frame([&] { in().touchDown(2, {950, 100}); });
    EXPECT_EQ(bridge.lookX, 0.f);
    frame([&] { in().touchMove(2, {960, 100}); });
    EXPECT_NEAR(bridge.lookX, 0.1f, 1e-5);
    EXPECT_NEAR(bridge.lookY, 0.f, 1e-5);
}

TEST_F(Drag, OfTwoFingersOnTheRightTheLaterOnesWritesWin) {
    frame([&] {
        in().touchDown(1, {600, 250});
        in().touchDown(2, {800, 250});
    });
    frame([&] {
        in().touchMove(1, {650, 250});
        in().touchMove(2, {780, 250});
    });
    EXPECT_NEAR(bridge.lookX, -0.2f, 1e-5);
    // A finger on the left half (the movement stick) does not disturb the look.
    frame([&] {
        in().touchDown(3, {100, 100});
        in().touchMove(3, {150, 300});
    });
    EXPECT_NEAR(bridge.lookX, -0.2f, 1e-5);
    EXPECT_TRUE(drag.dragging());
}

TEST_F(Drag, BadTouchesChangeNothingAndNoFlingSpinsTheView) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    frame([&] {
        in().touchMove(9, {700, 250}); // a move before its down
        in().touchUp(8, {700, 250});   // an up without a down
    });
    EXPECT_FALSE(drag.dragging());
    EXPECT_EQ(bridge.lookX, 0.f);

    frame([&] { in().touchDown(1, {600, 250}); });
    frame([&] { in().touchMove(1, {650, 250}); });
    const float x = bridge.lookX;
    frame([&] { in().touchMove(1, {nan, nan}); });
    EXPECT_EQ(bridge.lookX, x);
    frame([&] { in().touchMove(1, {3e38f, -3e38f}); });
    EXPECT_EQ(bridge.lookX, 4.f);
    EXPECT_EQ(bridge.lookY, -4.f);

    // Cancelled by the system: nothing changes, and the drag ends once no finger remains.
    frame([&] { in().touchCancel(1); });
    EXPECT_EQ(bridge.lookX, 4.f);
    frame();
    EXPECT_FALSE(drag.dragging());
    frame();
    EXPECT_EQ(bridge.lookX, 0.f);
}

TEST(DragAlone, WithoutTheBridgeItSaysSoOnce) {
    World w;
    w.create("Player").add<TouchDragControll>();
    w.advance(0.1f);
    w.advance(0.1f);
    EXPECT_EQ(w.log().count("TouchDragControll: no InputControl on Player"), 1u);
}

// The scene's order: the kit's player is made before the bridge and the drag look. The
// bridge reads the (absent) touchpad into the look axes every frame; the view must still
// turn in the frame the move was read and keep turning while the finger rests.
TEST(DragWithPlayer, TheViewTurnsInTheFrameOfTheMoveAndKeepsTurningAtRest) {
    World w{WorldOptions{1, 1000, 500}};
    kits::FpsPlayer& fps = kits::FpsPlayer::create(w, {0, 0, 0});
    Object& player = fps.object();
    InputControl& bridge = player.add<InputControl>();
    player.add<TouchDragControll>();
    auto frame = [&](auto&& events) {
        w.input().beginFrame();
        events();
        w.advance(0.05f);
    };
    frame([] {});
    const float start = fps.yaw();
    frame([&] { w.input().touchDown(1, {600, 250}); });
    EXPECT_FLOAT_EQ(fps.yaw(), start);
    frame([&] { w.input().touchMove(1, {650, 250}); });
    const float afterMove = fps.yaw();
    EXPECT_NE(afterMove, start) << "no frame of delay between the touch and the turn";
    frame([] {}); // resting
    EXPECT_NEAR(bridge.lookX, 0.5f, 1e-5);
    EXPECT_NE(fps.yaw(), afterMove) << "a resting finger keeps turning";
    frame([&] { w.input().touchUp(1, {650, 250}); });
    const float lifted = fps.yaw();
    frame([] {});
    EXPECT_FLOAT_EQ(fps.yaw(), lifted);
}

// The resting creep: while the finger rests the anchor closes on it (4 x dt, and 0.05 x dt for
// the stationary touch), the rate holds, and a later small move is measured from where the
// anchor crept to. The same gesture at 30, 60 and 120 frames a second turns the same angle
// and leaves the same rate after the rest.
TEST(DragCreep, TheRestingCreepIsTheSameAtEveryFrameRate) {
    std::vector<float> turns, ratesAfterRest;
    for (float dt : {1.f / 30, 1.f / 60, 1.f / 120}) {
        World w{WorldOptions{1, 1000, 500}};
        kits::FpsPlayer& fps = kits::FpsPlayer::create(w, {0, 0, 0});
        InputControl& bridge = fps.object().add<InputControl>();
        fps.object().add<TouchDragControll>();
        auto frame = [&](auto&& events) {
            w.input().beginFrame();
            events();
            w.advance(dt);
        };
        auto rest = [&](float seconds) {
            for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i)
                frame([] {});
        };
        frame([] {});
        const float start = fps.yaw();
        frame([&] { w.input().touchDown(1, {600, 250}); });
        rest(0.1f - dt);
        frame([&] { w.input().touchMove(1, {640, 250}); });
        const float rate = bridge.lookX;
        EXPECT_NEAR(rate, 0.4f, 1e-4f);
        rest(0.5f - dt);
        EXPECT_EQ(bridge.lookX, rate) << "a resting finger keeps its rate";
        frame([&] { w.input().touchMove(1, {642, 250}); });
        ratesAfterRest.push_back(bridge.lookX);
        rest(0.2f - dt);
        frame([&] { w.input().touchUp(1, {642, 250}); });
        turns.push_back(std::remainder(fps.yaw() - start, 360.f));
    }
    // After half a second the anchor has crept most of the way: the 2-pixel move reads far
    // less than the 40-pixel one did, but more than the 2 pixels alone (0.02).
    EXPECT_LT(ratesAfterRest[1], 0.1f);
    EXPECT_GT(ratesAfterRest[1], 0.02f);
    for (int i : {0, 2}) {
        EXPECT_NEAR(ratesAfterRest[i], ratesAfterRest[1], 0.02f * ratesAfterRest[1]);
        EXPECT_NEAR(turns[i], turns[1], 0.02f * turns[1]);
    }
}
