// Input state: touch phases over frames, named buttons through bindings, and bad device
// events dropped with one log line a kind and frame, never a stuck touch.
#include "engine/Input.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace eng;

// A phase describes one frame: beginFrame turns Began into Stationary, and a lifted finger stays
// listed as Ended until the next beginFrame, so that frame can still see it.
TEST(Input, TouchPhasesFollowTheFrames) {
    Input in;
    in.touchDown(1, {10, 10});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    in.touchMove(1, {15, 12});
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    // The movement is measured from the position at touch down, (10, 10) to (15, 12).
    EXPECT_EQ(in.touches()[0].deltaPosition, Vec2(5, 2));
    in.beginFrame();
    in.touchUp(1, {15, 12});
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

// Press and release belong to the button, not to its keys: it goes down with the first key held
// and comes up only when the last is let go.
TEST(Input, ButtonsPressHoldAndReleaseThroughTheirBindings) {
    Input in;
    in.bind("Fire", Binding{{"mouse 0", "left ctrl"}, {}, {}, 1.f, false});
    in.setKey("mouse 0", true);
    EXPECT_TRUE(in.getButtonDown("Fire"));
    EXPECT_TRUE(in.getButton("Fire"));
    in.beginFrame();
    in.setKey("left ctrl", true);
    EXPECT_FALSE(in.getButtonDown("Fire")) << "already held through the other key";
    in.setKey("mouse 0", false);
    EXPECT_FALSE(in.getButtonUp("Fire")) << "still held by ctrl";
    in.beginFrame();
    in.setKey("left ctrl", false);
    EXPECT_TRUE(in.getButtonUp("Fire"));
    EXPECT_FALSE(in.getButton("Fire"));
}

TEST(Input, BadEventsAreDroppedWithOneLineAKindAFrame) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(Input&)> event;
        const char* line;
    };
    // Finger 7 is never put down, so the move, up and cancel cases all name an unknown touch.
    const Case cases[] = {
        {"move before down",
         [](Input& in) {
             in.touchMove(7, {1, 1});
         },
         "a touch move for a finger that is not down"},
        {"up without down",
         [](Input& in) {
             in.touchUp(7, {1, 1});
         },
         "a touch up for a finger that is not down"},
        {"cancel unknown", [](Input& in) { in.touchCancel(7); },
         "a touch cancel for a finger that is not down"},
        {"down at NaN",
         [nan](Input& in) {
             in.touchDown(7, {nan, 1});
         },
         "a touch down at a position that is not a number"},
        {"mouse delta NaN", [nan](Input& in) { in.addRawDelta("mouse x", nan); },
         "an axis movement that is not a number"},
        {"stick value NaN", [nan](Input& in) { in.setRawAxis("pad left x", nan); },
         "an axis value that is not a number"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh world, so its log starts without lines from the case before.
        World w;
        Input& in = w.input();
        in.beginFrame();
        c.event(in);
        c.event(in); // the same kind again in the frame: no second line
        EXPECT_EQ(w.log().count(c.line), 1u) << c.what;
        EXPECT_EQ(in.touchCount(), 0) << c.what;
        // A NaN let into an axis would stay, since adding to NaN gives NaN again.
        EXPECT_FALSE(std::isnan(in.rawAxis("mouse x")) || std::isnan(in.rawAxis("pad left x")))
            << c.what;
        in.beginFrame();
        c.event(in);
        // The log keeps the first frame's line, so one new report makes two.
        EXPECT_EQ(w.log().count(c.line), 2u) << c.what << ": a new frame reports again";
    }
}

TEST(Input, ALiveFingerMovedToNaNKeepsItsLastPositionAndStillLifts) {
    World w;
    Input& in = w.input();
    in.touchDown(1, {100, 100});
    // The frame must turn before the move, so that Began has become Stationary and the check below
    // can show that the move left the phase alone.
    in.beginFrame();
    // Infinity is refused like NaN, and one bad coordinate drops the whole move: the valid 5 is
    // not taken either.
    in.touchMove(1, {std::numeric_limits<float>::infinity(), 5});
    EXPECT_EQ(in.touches()[0].position, Vec2(100, 100));
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    in.touchUp(1, {100, 100});
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0) << "no stuck finger";
}
