// The reporting stick: every frame while held it calls the bound 2-D operation with its
// position, once more with (0, 0) when let go, and a target without that operation gets one
// log line instead of calls.
#include "kits/OnScreenStick.h"
#include "kits/Joystick.h"

#include "engine/Behaviour.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

// Takes one operation by name and records what it gets. Returning false for another name tells the
// stick that the operation is not there, which the test with jumpMobile relies on.
class Walker : public Behaviour, public kits::OnScreenStick::Receiver {
public:
    std::vector<Vec2> calls;
    bool callAxisOp(std::string_view op, Vec2 axis) override {
        if (op != "moveMobile") return false;
        calls.push_back(axis);
        return true;
    }
};

// Not a Receiver at all, the other way in which a target can lack the operation.
class Deaf : public Behaviour {};

// The reach is left at the joystick's default; the expected numbers need it to be 100, so that a
// finger 50 to the right of the centre at (200, 200) gives 0.5.
struct ReportingStick : ::testing::Test {
    World w;
    Walker& walker = w.create("Player").add<Walker>();
    Object& canvas = ui::canvas(w);
    Object& base =
        ui::image(w, canvas, "JoyStick", Anchors::bottomLeft(), {200, 200}, {240, 240}).object();
    kits::Joystick& joystick = base.add<kits::Joystick>();
    kits::OnScreenStick& stick = base.add<kits::OnScreenStick>();

    ReportingStick() {
        stick.bind(walker, "moveMobile");
        w.advance(1.f / 60);
    }
    // Events are fed in after beginFrame and before advance, so the step of the same frame already
    // sees and reports them.
    template <class F>
    void frame(F&& events) {
        w.input().beginFrame();
        events();
        w.advance(1.f / 60);
    }
};

} // namespace

TEST_F(ReportingStick, ReportsEveryFrameWhileHeldThenZeroOnceWhenLetGo) {
    frame([] {});
    EXPECT_TRUE(walker.calls.empty());
    frame([&] { w.ui().pointerDown(1, {250, 200}); });
    frame([] {}); // the finger rests: still reported
    frame([&] { w.ui().pointerMove(1, {200, 300}); });
    // The release is itself the frame that reports zero, so the calls are touch, rest, move and
    // release: four, with none from the idle frame after.
    frame([&] { w.ui().pointerUp(1, {200, 300}); });
    frame([] {});
    ASSERT_EQ(walker.calls.size(), 4u);
    EXPECT_NEAR(walker.calls[0].x, 0.5f, 1e-4);
    EXPECT_NEAR(walker.calls[1].x, 0.5f, 1e-4);
    EXPECT_NEAR(walker.calls[2].y, 1.f, 1e-4);
    EXPECT_EQ(walker.calls[3], Vec2(0));
}

TEST_F(ReportingStick, AResetStickReportsZeroOnceAndThenNothing) {
    frame([&] { w.ui().pointerDown(1, {250, 200}); });
    // Falls between two frames, so the next one reports the zero, even though the same finger
    // moves in it.
    joystick.reset();
    frame([&] { w.ui().pointerMove(1, {200, 300}); });
    frame([] {});
    ASSERT_EQ(walker.calls.size(), 2u);
    EXPECT_EQ(walker.calls[1], Vec2(0));
}

TEST_F(ReportingStick, ATargetWithoutTheOperationGetsOneLogLine) {
    Deaf& deaf = w.create("Other").add<Deaf>();
    stick.bind(deaf, "moveMobile");
    frame([&] { w.ui().pointerDown(1, {250, 200}); });
    frame([] {});
    EXPECT_EQ(w.log().count("OnScreenStick JoyStick: no receiver for moveMobile"), 1u);

    // Finger 1 is still down, so the stick reports again without a new touch, and the new binding
    // gets a log line of its own.
    stick.bind(walker, "jumpMobile"); // a receiver, but not of that name
    frame([] {});
    EXPECT_EQ(w.log().count("no receiver for jumpMobile"), 1u);
    EXPECT_TRUE(walker.calls.empty());
}

TEST_F(ReportingStick, ATargetThatWentAwayIsNotCalled) {
    // From here on the walker reference must not be used; that is why only the log is checked.
    walker.object().destroy();
    frame([&] { w.ui().pointerDown(1, {250, 200}); });
    frame([] {});
    EXPECT_EQ(w.log().count("no receiver for moveMobile"), 1u);
}
