// The touchpad and its lookup by controller name: a frame's drag becomes that frame's axes,
// a frame without a move reads 0, other names and other worlds read nothing.
#include "kits/Touchpad.h"
#include "kits/TouchControls.h"

#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <limits>

using namespace eng;
using kits::TouchControls;

namespace {

// Feeds pointer events to a touchpad on the right half of a canvas and reads the result back
// through TouchControls::axis, which finds the pad by world and name. Pixels turn into an axis
// value through the pad's sensitivity, here 0.1, up to a limit of 4. Input goes through frame(),
// so a reading taken after it belongs to the frame just run. The members are built in declaration
// order, the later ones from the earlier, so that order must stay.
struct PadWorld : ::testing::Test {
    World w;
    Object& canvas = ui::canvas(w);
    Object& area =
        ui::image(w, canvas, "LookPad", Anchors::span({0.5f, 0}, {1, 1}), {0, 0}, {0, 0}).object();
    kits::Touchpad& pad = area.add<kits::Touchpad>();

    PadWorld() {
        pad.sensitivity = 0.1f;
        w.advance(1.f / 60);
    }
    // A frame of device input: the events, then the frame that reads them.
    template <class F>
    void frame(F&& events) {
        // This has to come before the events, so that they count for the frame that advance then
        // runs.
        w.input().beginFrame();
        events();
        w.advance(1.f / 60);
    }
    float h() const { return TouchControls::axis(w, "Touchpad", "Horizontal"); }
    float v() const { return TouchControls::axis(w, "Touchpad", "Vertical"); }
};

} // namespace

TEST_F(PadWorld, TheDragOfAFrameIsThatFramesAxesAndARestReadsZero) {
    frame([&] { w.ui().pointerDown(1, {900, 300}); });
    EXPECT_EQ(h(), 0.f);
    frame([&] {
        w.ui().pointerMove(1, {910, 300});
        w.ui().pointerMove(1, {920, 295}); // two moves in one frame add up
    });
    EXPECT_NEAR(h(), 2.f, 1e-4);
    EXPECT_NEAR(v(), -0.5f, 1e-4);
    frame([] {});
    EXPECT_EQ(h(), 0.f);
    EXPECT_EQ(v(), 0.f);
    frame([&] { w.ui().pointerMove(1, {1200, 300}); }); // a fling is limited
    // From x 920 to 1200 is 280 pixels, which would read 28 without the limit.
    EXPECT_EQ(h(), 4.f);
    frame([&] { w.ui().pointerUp(1, {1200, 300}); });
    EXPECT_EQ(h(), 0.f);
}

TEST_F(PadWorld, UnknownControllersAxesAndWorldsReadZero) {
    frame([&] { w.ui().pointerDown(1, {900, 300}); });
    frame([&] { w.ui().pointerMove(1, {950, 300}); });
    // The pad must have a reading here, or the zeros expected below would prove nothing about the
    // lookup.
    ASSERT_GT(h(), 0.f);
    EXPECT_EQ(TouchControls::axis(w, "Touchpad", "Mouse X"), 0.f);
    EXPECT_EQ(TouchControls::axis(w, "Joystick", "Horizontal"), 0.f);
    World other;
    EXPECT_EQ(TouchControls::axis(other, "Touchpad", "Horizontal"), 0.f);
    EXPECT_EQ(TouchControls::find(w, "Touchpad"), &pad);
}

TEST_F(PadWorld, OnlyTheFingerThatPressedItDrivesItAndAHiddenPadReadsNothing) {
    frame([&] {
        w.ui().pointerDown(1, {900, 300});
        w.ui().pointerDown(2, {1000, 300});
    });
    frame([&] { w.ui().pointerMove(2, {1100, 300}); });
    EXPECT_EQ(h(), 0.f);
    frame([&] { w.ui().pointerMove(1, {930, 300}); });
    EXPECT_NEAR(h(), 3.f, 1e-4);

    area.setActive(false);
    // No frame runs after setActive, so the lookup has to test the active state at the moment it
    // is asked.
    EXPECT_EQ(TouchControls::find(w, "Touchpad"), nullptr);
    EXPECT_EQ(h(), 0.f);
    area.setActive(true);
    EXPECT_EQ(TouchControls::find(w, "Touchpad"), &pad);
    EXPECT_FALSE(pad.held()); // hiding it let the finger go
}

TEST_F(PadWorld, ADestroyedPadIsSkipped) {
    area.destroy();
    w.advance(1.f / 60);
    EXPECT_EQ(TouchControls::find(w, "Touchpad"), nullptr);
    EXPECT_EQ(h(), 0.f);
}

TEST_F(PadWorld, ACancelledTouchStopsTheDrag) {
    frame([&] { w.ui().pointerDown(1, {900, 300}); });
    frame([&] {
        w.ui().pointerMove(1, {920, 300});
        // The 20 pixels moved earlier in this same frame would read 2; the cancel drops them too.
        w.ui().pointerCancel(1);
    });
    EXPECT_FALSE(pad.held());
    EXPECT_EQ(h(), 0.f);
}
