// Sliders and toggles driven by pointers, and the values they hand to their actions.
#include "UiProbe.h"

#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Toggle.h"
#include "engine/UiBuild.h"

#include <gtest/gtest.h>

using namespace eng;
using enginetest::Sink;
using enginetest::tap;

namespace {

struct SliderWorld : ::testing::Test {
    World w{{.screenWidth = 2400, .screenHeight = 1080}}; // off the reference size on purpose
    std::vector<std::string> trace;
    Object& canvas = ui::canvas(w);
    Sink& sink = w.create("Sink").add<Sink>(trace);
    // Track from x = 400 to 800 canvas units, at y = 300; values 10..20.
    Slider& slider = ui::slider(w, canvas, "ZoomSlider", Anchors::bottomLeft(), {600, 300},
                                {400, 20}, 10, 20, 10);

    SliderWorld() { slider.onValueChanged().add(sink, "SetFloat"); }
    Vec2 px(float x, float y = 300) { return w.ui().canvasToScreen({x, y}); }
};

} // namespace

TEST_F(SliderWorld, PressingTheTrackJumpsAndDraggingFollowsWithinBounds) {
    w.ui().pointerDown(0, px(500));
    EXPECT_FLOAT_EQ(slider.value(), 12.5f);
    w.ui().pointerMove(0, px(700, 340)); // off the track vertically still drives it
    EXPECT_FLOAT_EQ(slider.value(), 17.5f);
    w.ui().pointerMove(0, px(1200));
    EXPECT_FLOAT_EQ(slider.value(), 20.f);
    w.ui().pointerMove(0, px(-50));
    EXPECT_FLOAT_EQ(slider.value(), 10.f);
    w.ui().pointerUp(0, px(-50));
    EXPECT_EQ(sink.floats, (std::vector<float>{12.5f, 17.5f, 20.f, 10.f}));

    // The handle and fill show the value.
    slider.setValue(15);
    EXPECT_FLOAT_EQ(slider.fill()->fillAmount(), 0.5f);
    EXPECT_NEAR(slider.handle()->position().x, 600, 1e-3);
    // Setting the same value again notifies nothing.
    sink.floats.clear();
    slider.setValue(15);
    slider.setValue(99);
    EXPECT_EQ(sink.floats, (std::vector<float>{20.f}));
}

TEST_F(SliderWorld, GrabbingTheHandleDoesNotJump) {
    slider.setValue(15); // handle at x = 600
    sink.floats.clear();
    w.ui().pointerDown(0, px(610)); // on the handle, right of its centre
    EXPECT_FLOAT_EQ(slider.value(), 15.f);
    EXPECT_TRUE(sink.floats.empty());
    w.ui().pointerMove(0, px(650));
    EXPECT_FLOAT_EQ(slider.value(), 16.f);
    w.ui().pointerUp(0, px(650));
}

TEST_F(SliderWorld, WholeNumbersAndADisabledSlider) {
    slider.setWholeNumbers(true);
    w.ui().pointerDown(0, px(530)); // 13.25
    EXPECT_FLOAT_EQ(slider.value(), 13.f);
    w.ui().pointerMove(0, px(562)); // 14.05
    w.ui().pointerUp(0, px(562));
    EXPECT_FLOAT_EQ(slider.value(), 14.f);

    slider.setInteractable(false);
    tap(w.ui(), px(780));
    EXPECT_FLOAT_EQ(slider.value(), 14.f);
}

TEST(UiToggle, ATapFlipsItAndSendsTheNewState) {
    World w;
    std::vector<std::string> trace;
    Object& canvas = ui::canvas(w);
    Sink& sink = w.create("Sink").add<Sink>(trace);
    Toggle& t = ui::toggle(w, canvas, "Music", Anchors::center(), {0, 0}, {60, 60}, true);
    t.onValueChanged().add(sink, "SetBool");
    t.onValueChanged().add(sink, "SetInt", 7); // a fixed argument replaces the event's value
    Vec2 at = *w.ui().screenCenterOf(t.object());

    tap(w.ui(), at);
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(t.graphic()->enabled()) << "the check mark goes with the state";
    tap(w.ui(), at);
    EXPECT_TRUE(t.isOn());
    EXPECT_EQ(sink.bools, (std::vector<bool>{false, true}));
    EXPECT_EQ(trace, (std::vector<std::string>{"SetInt 7", "SetInt 7"}));

    t.setInteractable(false);
    tap(w.ui(), at);
    EXPECT_TRUE(t.isOn());
    t.setIsOnWithoutNotify(false);
    EXPECT_EQ(sink.bools.size(), 2u);
}
