// Pointer events: what a tap reaches, what takes nothing, clicks, several fingers at once,
// drags with their deltas, cancels, guarded handlers and actions, and time scale 0.
#include "UiProbe.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/UiBuild.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace eng;
using enginetest::PointerProbe;
using enginetest::Sink;
using enginetest::tap;

namespace {

using Trace = std::vector<std::string>;

// Fixture for tests that press on one canvas. Buttons, probes and the sink append names to the
// shared trace, and a test compares the whole trace, so an extra, missing or reordered event fails
// it. The members depend on their order: canvas and sink are references to objects made inside w,
// and the sink is handed trace, so w and trace must be declared before them.
struct UiWorld : ::testing::Test {
    World w;
    Trace trace;
    Object& canvas = ui::canvas(w);
    Sink& sink = w.create("Sink").add<Sink>(trace);

    // Center is measured from the parent's bottom left corner, so the default size covers 50 units
    // to either side of it. The recording action is added here, before the test can add its own,
    // which is why "<name>.onClick" comes first in the traces. The lambda copies name because it
    // runs long after this call has returned.
    Button& button(Object& parent, const std::string& name, Vec2 center, Vec2 size = {100, 100}) {
        Button& b = ui::button(w, parent, name, Anchors::bottomLeft(), center, size);
        b.onClick().add([this, name] { trace.push_back(name + ".onClick"); });
        return b;
    }
    // Tests place elements in canvas units while the pointer calls take screen pixels, so a point
    // has to pass through here first.
    Vec2 px(Vec2 canvasPoint) { return w.ui().canvasToScreen(canvasPoint); }
    std::size_t count(const std::string& s) const {
        return std::count(trace.begin(), trace.end(), s);
    }
};

} // namespace

TEST_F(UiWorld, ATapReachesTheButtonOnTopAndNothingBeneathIt) {
    button(canvas, "Under", {200, 200});
    button(canvas, "Over", {260, 200}); // later sibling: drawn over the right half of Under
    // Under spans x 150 to 250 and Over 210 to 310, so x = 240 lies in both and the drawing order
    // decides.
    tap(w.ui(), px({240, 200}));
    EXPECT_EQ(trace, Trace{"Over.onClick"});
    trace.clear();
    // x = 170 is left of Over's edge at 210, which leaves Under alone at this point.
    tap(w.ui(), px({170, 200}));
    EXPECT_EQ(trace, Trace{"Under.onClick"});
    trace.clear();
    tap(w.ui(), px({600, 600})); // empty canvas
    EXPECT_TRUE(trace.empty());
}

TEST_F(UiWorld, LaterSiblingsAndDeeperChildrenAreOnTopAndHigherCanvasesAboveAll) {
    // A covers 100 to 300 on both axes, A1 the middle 150 to 250, and B x 220 to 280 with y 170 to
    // 230. The three probe points below are picked from these ranges.
    Image& a = ui::image(w, canvas, "A", Anchors::bottomLeft(), {200, 200}, {200, 200});
    Image& a1 = ui::image(w, a.object(), "A1", Anchors::center(), {0, 0}, {100, 100});
    Image& b = ui::image(w, canvas, "B", Anchors::bottomLeft(), {250, 200}, {60, 60});
    EXPECT_EQ(w.ui().hitTest(px({200, 200})), &a1.object()) << "a child is over its parent";
    // 120 is inside A but short of A1's edge at 150, so the parent itself is hit.
    EXPECT_EQ(w.ui().hitTest(px({120, 120})), &a.object());
    // (240, 200) lies in A, A1 and B at once. B wins although A1 is nested deeper, because the
    // order of siblings is settled before the depth below them.
    EXPECT_EQ(w.ui().hitTest(px({240, 200})), &b.object())
        << "a later sibling is over the earlier one's child";

    // A canvas made later but with a lower sort order stays beneath.
    Object& low = ui::canvas(w, "Low", -1);
    // Stretched anchors with zero offset and size fill the whole canvas, so Cover lies under every
    // point tested here.
    ui::image(w, low, "Cover", Anchors::stretch(), {0, 0}, {0, 0});
    EXPECT_EQ(w.ui().hitTest(px({200, 200})), &a1.object());
    // None of A, A1 and B reaches (900, 600), so the hit falls through to the lower canvas.
    EXPECT_EQ(w.ui().hitTest(px({900, 600}))->name(), "Cover");
    Object& high = ui::canvas(w, "High", 5);
    // Popup fills its canvas as Cover does, but sort order 5 puts it over A1 at a point where A1
    // won a moment ago.
    Image& popup = ui::image(w, high, "Popup", Anchors::stretch(), {0, 0}, {0, 0});
    EXPECT_EQ(w.ui().hitTest(px({200, 200})), &popup.object());
}

// Each row changes the upper of two stacked buttons and then taps the overlap. The rows fall into
// three outcomes: the top is passed over and Below clicks, the top still stops the tap but does
// nothing, or the untouched top clicks. The last row is the control showing that Top does cover
// Below.
TEST_F(UiWorld, WhatTakesNothingAndWhatStillCoversTheButtonBeneath) {
    struct Case {
        const char* name;
        // Gets the top button. Rows about a parent reach the holder through it, so Below is never
        // affected.
        std::function<void(Button&)> makeTop;
        // An empty trace means the tap was swallowed: neither button clicked.
        Trace expected; // after a tap on the overlap
    } cases[] = {
        {"inactive", [](Button& b) { b.object().setActive(false); }, {"Below.onClick"}},
        {"parent inactive",
         [](Button& b) { b.object().parent()->setActive(false); },
         {"Below.onClick"}},
        {"marked for destruction", [](Button& b) { b.object().destroy(); }, {"Below.onClick"}},
        {"parent marked for destruction",
         [](Button& b) { b.object().parent()->destroy(); },
         {"Below.onClick"}},
        {"not a raycast target",
         [](Button& b) { b.object().get<Image>()->setRaycastTarget(false); },
         {"Below.onClick"}},
        {"graphic disabled",
         [](Button& b) { b.object().get<Image>()->setEnabled(false); },
         {"Below.onClick"}},
        {"group lets pointers through",
         [](Button& b) { b.object().parent()->add<CanvasGroup>().setBlocksRaycasts(false); },
         {"Below.onClick"}},
        {"not interactable", [](Button& b) { b.setInteractable(false); }, {}},
        {"group not interactable",
         [](Button& b) { b.object().parent()->add<CanvasGroup>().setInteractable(false); },
         {}},
        {"unchanged", [](Button&) {}, {"Top.onClick"}},
    };
    for (auto& c : cases) {
        // A fresh world for each row, since the changes are not undone and would leak into the
        // next one.
        World world;
        Trace t;
        Object& cv = ui::canvas(world);
        // Does the work of the fixture's helper against this row's own world and trace. The name
        // is copied into the action because the parameter is gone by the time of the tap.
        auto make = [&](Object& parent, const std::string& name) -> Button& {
            Button& b = ui::button(world, parent, name, Anchors::center(), {0, 0}, {100, 100});
            b.onClick().add([&t, name] { t.push_back(name + ".onClick"); });
            return b;
        };
        make(cv, "Below");
        // The holder is made after Below, so its contents lie on top. It also gives Top a parent
        // of its own that a row can switch off, destroy or put a group on.
        Object& holder = ui::element(world, cv, "Holder", Anchors::stretch(), {0, 0}, {0, 0});
        Button& top = make(holder, "Top");
        c.makeTop(top);
        // Both buttons are centred, so the canvas centre hits the two of them. No frame runs
        // between the change and the tap, so even a mark for destruction has to count at once.
        tap(world.ui(), world.ui().canvasToScreen({640, 360}));
        EXPECT_EQ(t, c.expected) << c.name;
    }
}

TEST_F(UiWorld, AClickNeedsTheDownAndTheUpOnTheSameElement) {
    Button& a = button(canvas, "A", {200, 200});
    button(canvas, "B", {400, 200});
    // A spans x 150 to 250 and B 350 to 450, so the press and the release land on different
    // buttons.
    w.ui().pointerDown(0, px({200, 200}));
    w.ui().pointerUp(0, px({400, 200}));
    EXPECT_TRUE(trace.empty()) << "down on A, up on B";

    w.ui().pointerDown(0, px({200, 200}));
    // The path crosses B and comes back to (210, 190), inside A. What counts is where the press
    // began and ended. The button takes no drags, so the long way round does not turn the press
    // into one.
    w.ui().pointerMove(0, px({400, 200}));
    w.ui().pointerMove(0, px({210, 190}));
    w.ui().pointerUp(0, px({210, 190}));
    EXPECT_EQ(trace, Trace{"A.onClick"}) << "wandering off and back is still a tap";

    // A label inside the button that is a raycast target: down on it, up on the button.
    trace.clear();
    // The caption sits 30 above A's centre and is 30 high, so it covers y 215 to 245 in canvas
    // units.
    Label& text = ui::label(w, a.object(), "Caption", Anchors::center(), {0, 30}, {100, 30}, "A");
    // Labels from the builder let pointers through, so this has to be switched on for the caption
    // to be hit at all.
    text.setRaycastTarget(true);
    ASSERT_TRUE(text.raycastTarget());
    // Without this check the test could pass with the press landing on the button itself, which
    // would prove nothing about the label.
    ASSERT_EQ(w.ui().hitTest(px({200, 230})), &text.object());
    // The press hits the label at y = 230 and the release hits the bare button at y = 180. The
    // elements differ, but both lead up to the same click handler on A, and that is what has to
    // match.
    w.ui().pointerDown(0, px({200, 230}));
    w.ui().pointerUp(0, px({200, 180}));
    EXPECT_EQ(trace, Trace{"A.onClick"});

    trace.clear();
    // Finger 3 was never pressed, so its release has no press to complete even though it is over
    // A.
    w.ui().pointerUp(3, px({200, 200})); // an up with no down
    w.ui().pointerDown(0, px({200, 200}));
    w.ui().pointerCancel(0);
    // The cancel has already ended finger 0's press, so this release is another up without a down.
    w.ui().pointerUp(0, px({200, 200}));
    EXPECT_TRUE(trace.empty()) << "an up without a down, and a cancelled press, click nothing";
}

// Text made by the builders lets pointers through: a tap on a caption or on a label laid over
// a button is the button's. A caption given with no text yet is still made, for the caller to
// fill in; a button given none has no caption child.
TEST_F(UiWorld, CaptionsAndLabelsLetTapsThroughToTheButtonBeneath) {
    // The caption text is empty on purpose while size, colour and bold are set, so the checks
    // below can tell that the child was made with its style.
    Button& captioned = ui::button(w, canvas, "Captioned", Anchors::bottomLeft(), {200, 200},
                                   {200, 100}, {}, ui::Caption{"", 30, {1, 0, 0, 1}, true});
    captioned.onClick().add([this] { trace.push_back("Captioned.onClick"); });
    Button& plain = button(canvas, "Plain", {600, 200});
    // The label covers x 450 to 750, the full width of Plain, and is a later sibling. It would win
    // the hit if it took pointers.
    ui::label(w, canvas, "Over", Anchors::bottomLeft(), {600, 200}, {300, 60}, "over the button");

    Object* caption = captioned.object().find("Text");
    // Assert rather than expect, because the next lines read through the pointer.
    ASSERT_NE(caption, nullptr);
    Label* text = caption->get<Label>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(text->fontSize(), 30.f);
    EXPECT_EQ(text->color(), (Color{1, 0, 0, 1}));
    EXPECT_TRUE(text->bold());
    EXPECT_EQ(plain.object().find("Text"), nullptr);

    tap(w.ui(), px({200, 200}));
    tap(w.ui(), px({600, 200}));
    EXPECT_EQ(trace, (Trace{"Captioned.onClick", "Plain.onClick"}));
}

// Presses are kept per pointer id. Finger 1 holds Fire while finger 2 presses and releases Aim and
// finger 3 taps Jump, and none of these may end or redirect another's press.
TEST_F(UiWorld, TwoFingersHoldTwoControlsAtOnce) {
    Object& fire =
        ui::image(w, canvas, "Fire", Anchors::bottomLeft(), {1100, 200}, {150, 150}).object();
    // The probe asks for down and up alone, so the move made while Fire is held leaves no entry in
    // the trace.
    auto& fireProbe = fire.add<PointerProbe>(trace, "Fire", PointerProbe::Down | PointerProbe::Up);
    Object& aim =
        ui::image(w, canvas, "Aim", Anchors::bottomLeft(), {900, 200}, {150, 150}).object();
    aim.add<PointerProbe>(trace, "Aim", PointerProbe::Down | PointerProbe::Up);
    button(canvas, "Jump", {1100, 450});

    w.ui().pointerDown(1, px({1100, 200}));
    w.ui().pointerDown(2, px({900, 210}));
    // Fire covers x 1025 to 1175 and y 125 to 275, so (1120, 220) is inside it.
    w.ui().pointerMove(1, px({1120, 220})); // still on Fire
    EXPECT_TRUE(w.ui().pointerIsDown(1));
    EXPECT_TRUE(w.ui().pointerIsDown(2));
    w.ui().pointerUp(2, px({900, 210}));
    EXPECT_EQ(trace, (Trace{"Fire.down#1", "Aim.down#2", "Aim.up#2"}));
    // One event so far: finger 2's press and release went to Aim, and finger 1 is still down.
    ASSERT_EQ(fireProbe.events.size(), 1u);
    EXPECT_EQ(fireProbe.events[0].pressed.get(), &fire);

    // While finger 1 holds Fire, finger 3 taps a button.
    tap(w.ui(), px({1100, 450}), 3);
    // Fire's up arrives last, after two other fingers have come and gone, which shows that the
    // first press was kept throughout.
    w.ui().pointerUp(1, px({1120, 220}));
    EXPECT_EQ(trace, (Trace{"Fire.down#1", "Aim.down#2", "Aim.up#2", "Jump.onClick", "Fire.up#1"}));
}

TEST_F(UiWorld, ADragReachesTheNearestHandlerUpwardsWithDeltasThatAddUp) {
    // A stick area that takes drags, with a button on it that only takes clicks.
    Object& area =
        ui::image(w, canvas, "StickArea", Anchors::bottomLeft(), {300, 300}, {400, 400}).object();
    auto& stick = area.add<PointerProbe>(
        trace, "Stick", PointerProbe::BeginDrag | PointerProbe::Drag | PointerProbe::EndDrag);
    // Placed from the area's bottom left corner at canvas (100, 100), so its centre is canvas
    // (300, 300), exactly where the press starts.
    button(area, "OnTop", {200, 200}, {100, 100});

    Vec2 start = px({300, 300});
    w.ui().pointerDown(4, start);
    w.ui().pointerMove(4, start + Vec2(3, 0)); // under the threshold: not a drag yet
    EXPECT_TRUE(trace.empty());
    // The first move past the threshold gives both begin and drag. That drag also carries the 3
    // pixels held back before, so its delta is (30, 10) from the press.
    w.ui().pointerMove(4, start + Vec2(30, 10));
    w.ui().pointerMove(4, start + Vec2(60, -20));
    w.ui().pointerUp(4, start + Vec2(65, -25)); // the last bit travels with the up
    EXPECT_EQ(trace, (Trace{"Stick.begin#4", "Stick.drag#4", "Stick.drag#4", "Stick.drag#4",
                            "Stick.end#4"}))
        << "and the button under the finger gets no click: the press became a drag";

    // The drags should carry (30, 10), (30, -30) and (5, -5), which add up to the whole way of
    // (65, -25). Nothing is lost to the threshold or to the final up.
    Vec2 sum(0);
    // Begin and end are left out by comparing addresses, so the loop must take the events by
    // reference and not as copies.
    for (auto& e : stick.events)
        if (&e != &stick.events.front() && &e != &stick.events.back()) sum += e.delta;
    EXPECT_FLOAT_EQ(sum.x, 65);
    EXPECT_FLOAT_EQ(sum.y, -25);
    EXPECT_FLOAT_EQ(stick.events[2].delta.x, 30) << "later drags carry the step since the last one";
    EXPECT_FLOAT_EQ(stick.events[2].delta.y, -30);
    // The pressed element stays the button that was hit, although the area above it is what
    // handles the drag.
    EXPECT_EQ(stick.events[1].pressed->name(), "OnTop");
    EXPECT_FLOAT_EQ(stick.events[2].canvasPosition.x,
                    w.ui().screenToCanvas(start + Vec2(60, -20)).x);

    // A handler without the threshold follows from the first pixel.
    trace.clear();
    stick.events.clear();
    // The probe returns this flag from usesDragThreshold, so the change takes effect with the next
    // press.
    stick.threshold = false;
    w.ui().pointerDown(4, start);
    // One pixel, less than the 3 that were held back earlier, now gives begin and drag in the same
    // move.
    w.ui().pointerMove(4, start + Vec2(1, 0));
    // A cancelled drag still gets its end, so a handler can let go in one place. The canceled flag
    // tells the two endings apart.
    w.ui().pointerCancel(4);
    EXPECT_EQ(trace, (Trace{"Stick.begin#4", "Stick.drag#4", "Stick.end#4"}));
    EXPECT_TRUE(stick.events.back().canceled);
}

TEST_F(UiWorld, ACancelReleasesWhatWasHeldWithoutAClick) {
    Object& fire =
        ui::image(w, canvas, "Fire", Anchors::bottomLeft(), {200, 200}, {150, 150}).object();
    // The probe listens for clicks too, otherwise a missing click in the trace would prove
    // nothing.
    fire.add<PointerProbe>(trace, "Fire",
                           PointerProbe::Down | PointerProbe::Up | PointerProbe::Click);
    w.ui().pointerDown(7, px({200, 200}));
    w.ui().cancelAllPointers();
    // The cancel arrives through onPointerUp with the canceled flag set, and the probe writes that
    // as "cancel" instead of "up".
    EXPECT_EQ(trace, (Trace{"Fire.down#7", "Fire.cancel#7"}));
    EXPECT_FALSE(w.ui().pointerIsDown(7));

    // A second down for a finger that never came up ends the lost press first.
    trace.clear();
    w.ui().pointerDown(7, px({200, 200}));
    // The old press is cancelled before the new one begins, so downs and ups stay paired for the
    // handler. The click afterwards belongs to the second press.
    w.ui().pointerDown(7, px({210, 210}));
    w.ui().pointerUp(7, px({210, 210}));
    EXPECT_EQ(trace,
              (Trace{"Fire.down#7", "Fire.cancel#7", "Fire.down#7", "Fire.up#7", "Fire.click#7"}));
}

// Panel covers 100 to 500 on both axes and Item the middle 250 to 350. Going onto a child does not
// count as leaving its parent.
TEST_F(UiWorld, EnterAndExitFollowThePointerAcrossElements) {
    Object& panel =
        ui::image(w, canvas, "Panel", Anchors::bottomLeft(), {300, 300}, {400, 400}).object();
    panel.add<PointerProbe>(trace, "Panel", PointerProbe::Enter | PointerProbe::Exit);
    Object& item = ui::image(w, panel, "Item", Anchors::center(), {0, 0}, {100, 100}).object();
    item.add<PointerProbe>(trace, "Item", PointerProbe::Enter | PointerProbe::Exit);
    w.ui().pointerMove(0, px({150, 150})); // a mouse hovering: no button held
    // Onto Item: it gets an enter, and Panel gets no exit because the pointer is still within its
    // subtree.
    w.ui().pointerMove(0, px({300, 300}));
    // Back to bare Panel: Item exits, and Panel, never left, gets no second enter.
    w.ui().pointerMove(0, px({150, 300}));
    w.ui().pointerMove(0, px({800, 300}));
    EXPECT_EQ(trace, (Trace{"Panel.enter#0", "Item.enter#0", "Item.exit#0", "Panel.exit#0"}));
    EXPECT_FALSE(w.ui().pointerIsDown(0));
}

TEST_F(UiWorld, AHandlerThatThrowsLogsOneLineAndEverythingGoesOn) {
    Object& fire =
        ui::image(w, canvas, "Fire", Anchors::bottomLeft(), {200, 200}, {150, 150}).object();
    auto& probe = fire.add<PointerProbe>(trace, "Fire", PointerProbe::Down | PointerProbe::Up);
    // The probe records the event before it throws, so "Fire.down#0" is in the trace even though
    // the handler failed.
    probe.throwOnDown = true;
    Button& b = button(canvas, "Other", {600, 200});
    // Sits between the recording action and Ping, so Ping in the trace shows that a failed action
    // does not stop those after it.
    b.onClick().add([] { throw std::runtime_error("action failed on purpose"); });
    b.onClick().add(sink, "Ping");

    w.ui().pointerDown(0, px({200, 200}));
    w.ui().pointerUp(0, px({200, 200}));
    tap(w.ui(), px({600, 200}));
    EXPECT_EQ(trace, (Trace{"Fire.down#0", "Fire.up#0", "Other.onClick", "Ping"}));
    // One line for the failed handler and one for the failed action. The checks below want the
    // object's path and the failing step in each.
    ASSERT_EQ(w.log().count("Error:"), 2u);
    EXPECT_TRUE(
        w.log().contains("Canvas/Fire PointerProbe.onPointerDown: probe failed on purpose"));
    EXPECT_TRUE(w.log().contains("Canvas/Other Button.action: action failed on purpose"));
    w.advance(0.1f);
}

TEST_F(UiWorld, ActionsCallOperationsByNameAndAGoneTargetLogsOneLine) {
    Button& b = button(canvas, "Go", {200, 200});
    // The sink lives on an object of its own, so it can be destroyed while the button and its list
    // of actions stay.
    Object& doomed = w.create("Doomed");
    auto& gone = doomed.add<Sink>(trace);
    b.onClick().add(gone, "Ping");
    b.onClick().add(sink, "SetInt", 3);
    // Sink registers no operation of this name. The miss shows up when the button is tapped, not
    // when the action is added.
    b.onClick().add(sink, "Pong");
    b.onClick().add(sink, "Ping");
    doomed.destroy();
    // Destruction waits for the end of a frame, so one has to pass before the target is really
    // gone.
    w.advance(0.1f);

    tap(w.ui(), px({200, 200}));
    // The single Ping comes from the live sink. The two bad actions add nothing and do not hold
    // back the good ones around them.
    EXPECT_EQ(trace, (Trace{"Go.onClick", "SetInt 3", "Ping"}));
    EXPECT_EQ(w.log().count("Error:"), 2u);
    EXPECT_EQ(w.log().count("Canvas/Go Button: the target of 'Ping' is gone"), 1u);
    EXPECT_EQ(w.log().count("Canvas/Go Button: Sink has no operation 'Pong'"), 1u);
}

TEST_F(UiWorld, ClicksWorkWhileTimeIsFrozen) {
    Button& b = button(canvas, "Resume", {200, 200});
    b.onClick().add(sink, "Ping");
    w.setTimeScale(0);
    // Some frames go by with time standing still, so the tap meets a world that has settled in the
    // paused state.
    for (int i = 0; i < 3; ++i) {
        w.input().beginFrame();
        w.advance(1.f / 60);
    }
    auto at = w.ui().screenCenterOf(b.object());
    // The centre may be absent, so it is checked before it is read.
    ASSERT_TRUE(at);
    tap(w.ui(), *at);
    w.advance(1.f / 60);
    EXPECT_EQ(trace, (Trace{"Resume.onClick", "Ping"}));
}

// Inner and Sound share an object inside Outer. An event goes to the enabled handlers of the
// nearest object that has one for it and stops there, so Outer hears nothing until both are off.
TEST_F(UiWorld, DisabledBehavioursTakeNoEventsAndTheNextHandlerUpGetsThem) {
    Object& outer =
        ui::image(w, canvas, "Outer", Anchors::bottomLeft(), {300, 300}, {300, 300}).object();
    outer.add<PointerProbe>(trace, "Outer", PointerProbe::Down);
    Object& inner = ui::image(w, outer, "Inner", Anchors::center(), {0, 0}, {100, 100}).object();
    auto& innerProbe = inner.add<PointerProbe>(trace, "Inner", PointerProbe::Down);
    // Two handlers on one object both get the event (a button and its sound).
    inner.add<PointerProbe>(trace, "Sound", PointerProbe::Down);
    tap(w.ui(), px({300, 300}));
    EXPECT_EQ(trace, (Trace{"Inner.down#0", "Sound.down#0"}));
    trace.clear();
    innerProbe.setEnabled(false);
    tap(w.ui(), px({300, 300}));
    EXPECT_EQ(trace, (Trace{"Sound.down#0"}));
    trace.clear();
    // Index 1 is Sound, added second. The disabled Inner probe is still listed, so the index has
    // not moved.
    inner.getAll<PointerProbe>()[1]->setEnabled(false);
    tap(w.ui(), px({300, 300}));
    EXPECT_EQ(trace, (Trace{"Outer.down#0"}));
}

TEST(UiScenes, AnInterfaceLoadingInTheBackgroundTakesNothingUntilItsSceneOpens) {
    World w;
    std::vector<std::string> trace;
    w.registerScene("Menu", [&](SceneBuild& b) {
        Object& canvas = ui::canvas(b.world());
        ui::button(b.world(), canvas, "Old", Anchors::center(), {0, 0}, {200, 200})
            .onClick()
            .add([&] { trace.push_back("Old"); });
    });
    w.registerScene("Next", [&](SceneBuild& b) {
        Object& canvas = ui::canvas(b.world());
        ui::button(b.world(), canvas, "New", Anchors::center(), {0, 0}, {200, 200})
            .onClick()
            .add([&] { trace.push_back("New"); });
        // The empty slices stretch the load over more steps, so the new canvas is already built
        // while the scene is still waiting to open.
        b.slice([] {});
        b.slice([] {});
    });
    ASSERT_TRUE(w.loadSceneNow("Menu"));
    Vec2 middle = w.ui().canvasToScreen({640, 360});
    w.loadSceneAsync("Next");
    w.advance(0.1f);
    // If the load had already finished, the checks that follow would say nothing about a scene in
    // the background.
    ASSERT_TRUE(w.loadingInBackground());
    std::vector<UiDrawItem> items;
    w.ui().collectDrawList(items);
    // One item is the old button alone. The waiting scene's button must not be drawn either.
    EXPECT_EQ(items.size(), 1u);
    tap(w.ui(), middle);
    EXPECT_EQ(trace, (Trace{"Old"}));
    // Limited to five frames, so a load that never ends fails the assert below instead of hanging
    // the test.
    for (int i = 0; i < 5 && w.loadingInBackground(); ++i)
        w.advance(0.1f);
    ASSERT_EQ(w.sceneName(), "Next");
    tap(w.ui(), middle);
    EXPECT_EQ(trace, (Trace{"Old", "New"}));
    // The list still holds the earlier item. A count of one now also means that the call fills it
    // afresh and does not append.
    w.ui().collectDrawList(items);
    EXPECT_EQ(items.size(), 1u);
}
