// The input bridge: the record's hold and press semantics for every named input, the walking
// buttons, the D-pad's press logic, the sticks' operations, the first shot, zoom and its
// slider, weapon switching, and what happens without a player or while it restarts.
#include "controls/InputControl.h"

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Slider.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"
#include "kits/Touchpad.h"
#include "kits/WeaponInventory.h"
#include "mission/GameManager.h"
#include "scenes/InputBindings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Counts the first-shot message on a level object.
class LevelProbe : public Behaviour {
public:
    // Rises with every message received, so a repeated send shows up as 2.
    int firstShots = 0;
    // The operation is registered under its name because the message is sent by name; without this
    // the probe would not be a receiver.
    LevelProbe() { op("FirstShot", &LevelProbe::FirstShot); }
    void FirstShot() { ++firstShots; }
};

// The members are built in order: the world, the player in it, then the bridge on the player's
// object. Reordering them would use the world or the player before it exists.
struct Bridge : ::testing::Test {
    World w;
    kits::FpsPlayer& fps = kits::FpsPlayer::create(w, {0, 0, 0});
    InputControl& bridge = fps.object().add<InputControl>();

    Bridge() {
        scenes::bindInputs(w.input());
        // One step is run before any test sends input, so the tests do not begin on the objects'
        // very first frame.
        w.advance(1.f / 60);
    }
    // The first key of a named input in the bindings table (the test fails if it is unbound).
    static std::string keyOf(const std::string& name) {
        const Binding* b = scenes::findBinding(name);
        // ADD_FAILURE marks the test as failed but lets it continue, which a helper returning a
        // string needs. The made-up key name then stands in, so a null binding or an empty key
        // list is never read.
        if (!b || b->positive.empty()) {
            ADD_FAILURE() << "\"" << name << "\" is not bound";
            return "unbound " + name;
        }
        return b->positive.front();
    }
    template <class F>
    void frame(F&& events) {
        // The order matters: beginFrame ends the one-frame values of the previous frame, the
        // events set the new ones, and advance lets the bridge read them. Events sent before
        // beginFrame could be lost or taken for old ones.
        w.input().beginFrame();
        events();
        w.advance(1.f / 60);
    }
    void frame() {
        frame([] {});
    }
    void key(const std::string& k, bool down) { w.input().setKey(k, down); }
};

using Flag = bool kits::InputRecord::*;

} // namespace

TEST_F(Bridge, EveryNamedButtonIsHeldWhileHeldAndPressedInItsFirstFrameOnly) {
    struct Case {
        const char* name;
        Flag hold;  // nullptr: the input has no hold flag
        Flag press; // nullptr: no press flag
    };
    using R = kits::InputRecord;
    // The flags are pointers to members, so one loop can check different fields of the record. A
    // row with a null flag skips that check rather than expecting false.
    const std::vector<Case> cases = {
        {"Fire", nullptr, &R::firePress},
        {"Fire Mode", nullptr, &R::fireModePress},
        {"Jump", &R::jumpHold, &R::jumpPress},
        {"Crouch", &R::crouchHold, nullptr},
        {"Prone", &R::proneHold, nullptr},
        {"Lean Left", &R::leanLeftHold, nullptr},
        {"Lean Right", &R::leanRightHold, nullptr},
        {"Use", &R::useHold, &R::usePress},
        {"Throw Grenade", &R::grenadeHold, nullptr},
        {"Melee Attack", nullptr, &R::meleePress},
        {"Toggle Flashlight", nullptr, &R::flashlightPress},
        {"Holster Weapon", nullptr, &R::holsterPress},
        {"Drop Weapon", nullptr, &R::dropPress},
        {"Bullet Time", nullptr, &R::bulletTimePress},
        {"Toggle Deadzone Aiming", nullptr, &R::deadzonePress},
        {"Help", nullptr, &R::helpPress},
        {"Main Menu", nullptr, &R::menuPress},
        {"Pause", nullptr, &R::pausePress},
        {"Select Next Weapon", nullptr, &R::selectNextPress},
        {"Select Previous Weapon", nullptr, &R::selectPrevPress},
        {"Select Next Grenade", nullptr, &R::selectGrenPress},
        {"Select Weapon 1", nullptr, &R::selectWeap1Press},
        {"Select Weapon 2", nullptr, &R::selectWeap2Press},
        {"Select Weapon 3", nullptr, &R::selectWeap3Press},
        {"Select Weapon 4", nullptr, &R::selectWeap4Press},
        {"Select Weapon 5", nullptr, &R::selectWeap5Press},
        {"Select Weapon 6", nullptr, &R::selectWeap6Press},
        {"Select Weapon 7", nullptr, &R::selectWeap7Press},
        {"Select Weapon 8", nullptr, &R::selectWeap8Press},
        {"Select Weapon 9", nullptr, &R::selectWeap9Press},
        {"Select Weapon 0", nullptr, &R::selectWeap0Press},
        {"Left", &R::leftHold, nullptr},
        {"Right", &R::rightHold, nullptr},
        {"Forward", &R::forwardHold, nullptr},
        {"Back", &R::backHold, nullptr},
    };
    // Each row runs three frames: key down, key still down, key up. The hold flag must read true,
    // true, false and the press flag true, false, false. The key is up again before the next row
    // starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string k = keyOf(c.name);
        frame([&] { key(k, true); });
        if (c.hold) {
            EXPECT_TRUE(bridge.*c.hold);
        }
        if (c.press) {
            EXPECT_TRUE(bridge.*c.press);
        }
        frame();
        if (c.hold) {
            EXPECT_TRUE(bridge.*c.hold);
        }
        if (c.press) {
            EXPECT_FALSE(bridge.*c.press);
        }
        frame([&] { key(k, false); });
        if (c.hold) {
            EXPECT_FALSE(bridge.*c.hold);
        }
        if (c.press) {
            EXPECT_FALSE(bridge.*c.press);
        }
    }
    // Nothing else from the keyboard reaches what only the on-screen controls drive.
    EXPECT_FALSE(bridge.fireHold);
    EXPECT_FALSE(bridge.reloadPress);
    EXPECT_FALSE(bridge.zoomHold);
    EXPECT_FALSE(bridge.zoomPress);
    EXPECT_FALSE(bridge.toggleCameraHold);
    EXPECT_FALSE(bridge.moveHold);
    EXPECT_FALSE(bridge.throwHold);
}

TEST_F(Bridge, UseIsUpOnlyInTheFrameItWasReleased) {
    const std::string k = keyOf("Use");
    frame([&] { key(k, true); });
    EXPECT_FALSE(bridge.usePressUp);
    // The release flag belongs to the frame in which the key goes up: it is false during the
    // press, true here, and false again a frame later although the key is still up.
    frame([&] { key(k, false); });
    EXPECT_TRUE(bridge.usePressUp);
    EXPECT_FALSE(bridge.useHold);
    frame();
    EXPECT_FALSE(bridge.usePressUp);
}

TEST_F(Bridge, WalkingButtonsGiveMinusOneZeroOrOneAndOppositesCancel) {
    struct Case {
        bool left, right, forward, back;
        float x, y;
    };
    // The axes are independent and a diagonal is not shortened: left with forward gives (-1, 1),
    // while left with right gives 0 on x whatever y does.
    const Case cases[] = {
        {false, false, false, false, 0, 0}, {true, false, false, false, -1, 0},
        {false, true, false, false, 1, 0},  {true, true, false, false, 0, 0},
        {false, false, true, false, 0, 1},  {false, false, false, true, 0, -1},
        {false, false, true, true, 0, 0},   {true, false, true, false, -1, 1},
        {true, true, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        // All four keys are set in each case, up as well as down, so nothing stays held from the
        // case before.
        frame([&] {
            key(keyOf("Left"), c.left);
            key(keyOf("Right"), c.right);
            key(keyOf("Forward"), c.forward);
            key(keyOf("Back"), c.back);
        });
        EXPECT_EQ(bridge.moveXButton, c.x) << c.left << c.right << c.forward << c.back;
        EXPECT_EQ(bridge.moveYButton, c.y) << c.left << c.right << c.forward << c.back;
        // Touch-screen mode: the buttons never walk the player themselves.
        EXPECT_EQ(bridge.moveX, 0.f);
        EXPECT_EQ(bridge.moveY, 0.f);
    }
}

TEST_F(Bridge, DpadPressesOnlyInTheFirstFrameOfARunAndAFlipPressesTheNewSide) {
    // Each step: the D-pad's x and y, then the expected right, left, up, down (hold, press).
    struct Step {
        int x, y;
        bool rHold, rPress, lHold, lPress, uHold, uPress, dHold, dPress;
    };
    // The rows form one sequence, each judged against the one before. In the sixth, x flips from 1
    // to -1 with no neutral frame between, so left is pressed at once, while up was already held
    // and gives no second press. In the seventh both axes flip, so right and down are pressed
    // together.
    const Step steps[] = {
        {1, 0, true, true, false, false, false, false, false, false},
        {1, 0, true, false, false, false, false, false, false, false},
        {1, 0, true, false, false, false, false, false, false, false},
        {0, 0, false, false, false, false, false, false, false, false},
        {1, 1, true, true, false, false, true, true, false, false},
        {-1, 1, false, false, true, true, true, false, false, false}, // right to left at once
        {1, -1, true, true, false, false, false, false, true, true},  // and back, up to down
        {1, -1, true, false, false, false, false, false, true, false},
    };
    // Turns a sign into a pair of keys, so that opposite sides are not down together and 0 lets go
    // of both.
    auto set = [&](int v, const char* pos, const char* neg) {
        key(pos, v > 0);
        key(neg, v < 0);
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(i++));
        frame([&] {
            set(s.x, "pad dpad right", "pad dpad left");
            set(s.y, "pad dpad up", "pad dpad down");
        });
        EXPECT_EQ(bridge.xboxDpadRightHold, s.rHold);
        EXPECT_EQ(bridge.xboxDpadRightPress, s.rPress);
        EXPECT_EQ(bridge.xboxDpadLeftHold, s.lHold);
        EXPECT_EQ(bridge.xboxDpadLeftPress, s.lPress);
        EXPECT_EQ(bridge.xboxDpadUpHold, s.uHold);
        EXPECT_EQ(bridge.xboxDpadUpPress, s.uPress);
        EXPECT_EQ(bridge.xboxDpadDownHold, s.dHold);
        EXPECT_EQ(bridge.xboxDpadDownPress, s.dPress);
    }
}

TEST_F(Bridge, TheWheelIsReadAsItsAxis) {
    // The wheel is a movement, not a position: it counts for the frame in which it arrived and
    // reads 0 in the next one without any release.
    frame([&] { w.input().addRawDelta("mouse wheel", 2.f); });
    EXPECT_EQ(bridge.mouseWheel, 2.f);
    frame();
    EXPECT_EQ(bridge.mouseWheel, 0.f);
}

TEST_F(Bridge, TheMoveStickWalksAndSprintsOnlyPastTheThresholdAndIsClearedEachFrame) {
    EXPECT_TRUE(bridge.mobileControls);
    struct Case {
        Vec2 axis;
        bool sprint;
    };
    // The sprint threshold lies between 0.82 and 0.83 and applies to forward only: a full pull
    // back to -1 does not sprint. The value itself is passed on unchanged on both sides of it.
    const Case cases[] = {
        {{0.f, 0.82f}, false}, {{0.f, 0.83f}, true}, {{0.3f, -1.f}, false}, {{0.f, 1.f}, true}};
    for (const Case& c : cases) {
        // The log is compared with its count before the call, since earlier rows have already
        // added lines. A sprinting call adds one line and any other adds none.
        const std::size_t before = w.log().count("Sprinting");
        bridge.moveMobile(c.axis);
        EXPECT_EQ(bridge.moveX, c.axis.x);
        EXPECT_EQ(bridge.moveY, c.axis.y);
        EXPECT_EQ(bridge.sprintHold, c.sprint) << c.axis.y;
        EXPECT_EQ(w.log().count("Sprinting"), before + (c.sprint ? 1 : 0));
    }
    // The stick operation writes straight into the record, so its values are there before any
    // step. A stick held still therefore has to report its position again in every frame to keep
    // the player walking.
    bridge.moveMobile({0.f, 0.9f});
    frame(); // the per-frame step clears what the stick does not report again
    EXPECT_EQ(bridge.moveY, 0.f);
    EXPECT_FALSE(bridge.sprintHold);
}

TEST_F(Bridge, StickOperationsDropNonNumbersWithOneLineAndClampHugeValues) {
    // Known good values are set first, so that a dropped call can be told from one that wrote
    // zeros.
    bridge.moveMobile({0.5f, 0.5f});
    bridge.lookMobile({1.f, -1.f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad component rejects the whole position: the call with (0, infinity) must leave lookX
    // at 1 and not set it to 0. The three bad calls share a single log line, so a faulty stick
    // cannot flood the log.
    bridge.moveMobile({nan, 0.f});
    bridge.lookMobile({0.f, inf});
    bridge.lookMobile({nan, nan});
    EXPECT_EQ(bridge.moveX, 0.5f);
    EXPECT_EQ(bridge.lookX, 1.f);
    EXPECT_EQ(bridge.lookY, -1.f);
    EXPECT_EQ(w.log().count("dropped a stick position"), 1u);

    // Finite values are limited instead of dropped, and the limits differ: looking stops at 4
    // either way, walking at 1.
    bridge.lookMobile({1e9f, -1e9f});
    EXPECT_EQ(bridge.lookX, 4.f);
    EXPECT_EQ(bridge.lookY, -4.f);
    bridge.moveMobile({-50.f, 50.f});
    EXPECT_EQ(bridge.moveX, -1.f);
    EXPECT_EQ(bridge.moveY, 1.f);

    // The same operation can be reached by name. The result tells whether the name is known; an
    // unknown one returns false.
    EXPECT_TRUE(bridge.callAxisOp("lookMobile", {0.25f, 0.5f}));
    EXPECT_EQ(bridge.lookY, 0.5f);
    EXPECT_FALSE(bridge.callAxisOp("flyMobile", {1.f, 1.f}));
}

TEST_F(Bridge, ReloadAndZoomFollowTheirOperations) {
    // Reload takes the state of its button, whereas Zoom takes no state and flips the flag on each
    // call.
    bridge.Reload(true);
    frame();
    EXPECT_TRUE(bridge.reloadPress); // not a one-frame flag: it stays as the button set it
    bridge.Reload(false);
    EXPECT_FALSE(bridge.reloadPress);
    bridge.Zoom();
    EXPECT_TRUE(bridge.zoomHold);
    frame();
    EXPECT_TRUE(bridge.zoomHold);
    // Calling by name runs the same toggle as the direct call, so this second use turns zoom off
    // again.
    bridge.call("Zoom");
    EXPECT_FALSE(bridge.zoomHold);
}

TEST_F(Bridge, WhileThePlayerRestartsAHeldFireButtonDoesNotFire) {
    // A hold flag is set before the restart begins, so that there is a value to see frozen.
    frame([&] { key(keyOf("Left"), true); });
    ASSERT_TRUE(bridge.leftHold);
    fps.restarting = true;
    bridge.Fire(true);
    // Fire is set again after each step, so each of the three frames has to clear it anew. The
    // Left key is up from the first of them, yet its flag stays true because the record is not
    // refreshed while the player restarts.
    for (int i = 0; i < 3; ++i) {
        frame([&] { key(keyOf("Left"), false); });
        EXPECT_FALSE(bridge.fireHold);
        EXPECT_TRUE(bridge.leftHold); // every other field keeps its value
        bridge.Fire(true);            // the button is still down and keeps saying so
    }
    // The last Fire(true) of the loop is still in place, so the first normal frame keeps it, and
    // the same frame catches up with the released Left key.
    fps.restarting = false;
    frame();
    EXPECT_TRUE(bridge.fireHold);
    EXPECT_FALSE(bridge.leftHold);
}

TEST(BridgeWithoutPlayer, OnlyKeepsFireOffAndTheOperationsStillWrite) {
    World w;
    scenes::bindInputs(w.input());
    // This object carries the bridge but no player, unlike the fixture's, so the per-frame step
    // has nobody to serve.
    InputControl& bridge = w.create("Player").add<InputControl>();
    w.advance(1.f / 60);
    w.input().beginFrame();
    w.input().setKey(scenes::findBinding("Jump")->positive.front(), true);
    bridge.Fire(true);
    w.advance(1.f / 60);
    // Fire was set just before the step and is already off after it, while the Jump key was down
    // and was not read.
    EXPECT_FALSE(bridge.fireHold);
    EXPECT_FALSE(bridge.jumpHold);
    bridge.moveMobile({0.f, 0.5f});
    bridge.Zoom();
    w.input().beginFrame();
    w.advance(1.f / 60);
    // With a player the step would have cleared this value, as the move-stick test shows. Here it
    // stays, because without a player the step leaves everything but fire alone.
    EXPECT_EQ(bridge.moveY, 0.5f);
    EXPECT_TRUE(bridge.zoomHold);
}

// --- with the mission controller ---

namespace {

// Adds a mission controller, a level that counts first shots and the zoom controls to the bridge.
// The base fixture is complete before these members are built, so they can use its world.
struct MissionBridge : Bridge {
    GameManager& gm = w.create("GameManager").add<GameManager>();
    LevelProbe& level = w.create("Level1").add<LevelProbe>();
    Object& canvas = ui::canvas(w);
    Object& zoomPanel = ui::element(w, canvas, "ZoomPanel", Anchors::center(), {0, 0}, {100, 100});
    Object& sliderParent =
        ui::element(w, canvas, "Sliderparent", Anchors::right(), {-60, 0}, {60, 300});
    Slider& slider = ui::slider(w, sliderParent, "ZoomSlider", Anchors::center(), {0, 0}, {300, 40},
                                0.f, 1.f, 0.f);

    MissionBridge() {
        // The controller's references are filled in by hand, standing in for what a scene would
        // connect. The bridge reaches the level, panel and slider through them.
        gm.CurLevelObj = &level.object();
        gm.ZoomPanel = &zoomPanel;
        gm.Sliderparent = &sliderParent;
        gm.ZoomSlider = &slider;
        // Both objects start hidden, so that a test can tell the zoom button showed them.
        zoomPanel.setActive(false);
        sliderParent.setActive(false);
        // The time scale is set to 1 before the first step, so the tests' frames run at full
        // speed.
        w.setTimeScale(1.f);
        frame();
    }
};

} // namespace

TEST_F(MissionBridge, TheFirstFirePressOfTheMissionSendsFirstShotOnce) {
    // No frame runs before the checks: the flag, the controller's record of the first shot and the
    // message all happen inside this call.
    bridge.Fire(true);
    EXPECT_TRUE(bridge.fireHold);
    EXPECT_TRUE(gm.FistshotDone);
    EXPECT_EQ(level.firstShots, 1);
    bridge.Fire(false);
    EXPECT_FALSE(bridge.fireHold);
    // This second press comes after a release, so it is a press of its own; the mission has
    // already had its first shot and the count stays at 1.
    bridge.Fire(true);
    frame();
    EXPECT_TRUE(bridge.fireHold); // held across frames until released
    EXPECT_EQ(level.firstShots, 1);
}

TEST_F(MissionBridge, AFirstShotNobodyReceivesIsLoggedOnce) {
    // The new level object has no behaviour that takes the message. Pressing fire twice must still
    // give one log line, and the earlier probe must not be called in its place.
    gm.CurLevelObj = &w.create("EmptyLevel");
    bridge.Fire(true);
    bridge.Fire(true);
    EXPECT_EQ(w.log().count("FirstShot: no receiver on EmptyLevel"), 1u);
    EXPECT_EQ(level.firstShots, 0);
}

TEST_F(MissionBridge, ZoomButtonTogglesZoomPanelAndSlider) {
    bridge.ZoomBtn();
    EXPECT_TRUE(bridge.zoomHold);
    // Zooming in places the slider slightly above zero, at 0.005, and zooming out returns it to
    // exactly 0. Flag, panel and slider change together within the call.
    EXPECT_FLOAT_EQ(slider.value(), 0.005f);
    EXPECT_TRUE(zoomPanel.activeSelf());
    EXPECT_TRUE(sliderParent.activeSelf());
    bridge.ZoomBtn();
    EXPECT_FALSE(bridge.zoomHold);
    EXPECT_EQ(slider.value(), 0.f);
    EXPECT_FALSE(zoomPanel.activeSelf());
    EXPECT_FALSE(sliderParent.activeSelf());
}

// The zoom slider narrows the zoomed view, and the look rate narrows with it: the sensitivity
// is the base one times tan(fov / 2) / tan(base fov / 2), back to the base value unzoomed.
TEST_F(MissionBridge, TheZoomSliderNarrowsTheViewAndTheLookRateFollowsTheView) {
    fps.lookSensitivity = 2.f;
    // The view approaches its new width over several frames, so a second's worth is run before it
    // is measured.
    auto settle = [&] {
        for (int i = 0; i < 60; ++i)
            frame();
    };
    // For a base view of 60 degrees narrowed to 30, for example, this gives 2 x 0.268 / 0.577,
    // about 0.93: roughly half the look rate for half the width.
    auto expected = [&](float fov) {
        return 2.f * std::tan(glm::radians(fov) / 2) / std::tan(glm::radians(fps.baseFov) / 2);
    };
    bridge.ZoomBtn(); // zooming in puts the slider at its first step
    settle();
    const float first = fps.camera()->fieldOfView;
    EXPECT_NEAR(first, fps.zoomedFov(0.005f), 1e-3f);
    EXPECT_NEAR(fps.effectiveSensitivity(), expected(first), 1e-4f);
    // The slider is moved while zoomed in, so the view must follow it without another press of the
    // button.
    slider.setValue(1.f);
    settle();
    const float far = fps.camera()->fieldOfView;
    EXPECT_LT(far, first / 2);
    EXPECT_NEAR(fps.effectiveSensitivity(), expected(far), 1e-4f);
    bridge.ZoomBtn();
    settle();
    // Unzoomed, the view must come back to the base width itself and not merely near it, or the
    // look rate would stay slightly off after each zoom.
    EXPECT_FLOAT_EQ(fps.camera()->fieldOfView, fps.baseFov);
    EXPECT_FLOAT_EQ(fps.effectiveSensitivity(), 2.f);
}

TEST_F(MissionBridge, SwitchWeaponCyclesSlotsOneTwoThreeAndFromUnarmedToOne) {
    kits::WeaponInventory* inv = kits::WeaponInventory::find(w);
    ASSERT_NE(inv, nullptr);
    // Steps until the switch is over, for at most 30 x 0.1 = 3 seconds. The limit turns a switch
    // that never ends into a failed assertion instead of an endless loop.
    auto settle = [&] {
        for (int i = 0; i < 30 && inv->switching(); ++i)
            w.advance(0.1f);
    };
    struct Case {
        int from, to;
    };
    // Slot 0 is unarmed. The cycle runs 1, 2, 3 and back to 1, so it does not return to 0 once a
    // weapon is out.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 1}};
    for (const Case& c : cases) {
        // Selecting a weapon is a routine that runs over several frames, so it has to be started
        // on the inventory. The step after it gives it a chance to begin before settle asks
        // whether a switch is running.
        inv->startRoutine(inv->selectWeapon(c.from, false, false));
        w.advance(0.1f);
        settle();
        ASSERT_EQ(inv->currentWeaponIndex(), c.from);
        bridge.SwitchWeapon();
        w.advance(0.1f);
        // After one short step the switch may be under way or already finished; both are accepted,
        // since only the weapon reached in the end is fixed.
        EXPECT_TRUE(inv->switching() || inv->currentWeaponIndex() == c.to); // it does not wait
        settle();
        EXPECT_EQ(inv->currentWeaponIndex(), c.to) << "from " << c.from;
    }
}

TEST(BridgeWithoutMission, FireAndZoomStillSetTheirFlagsAndSayWhyNothingElseHappened) {
    World w;
    // Neither a mission controller nor a weapon inventory is created in this world, so each
    // operation has to cope without the one it looks for.
    InputControl& bridge = w.create("Player").add<InputControl>();
    w.advance(1.f / 60);
    bridge.Fire(true);
    bridge.ZoomBtn();
    bridge.Fire(false);
    bridge.Fire(true);
    EXPECT_TRUE(bridge.fireHold);
    EXPECT_TRUE(bridge.zoomHold);
    // Three presses above had a use for the controller, two of Fire and one of the zoom button,
    // and they share one line.
    EXPECT_EQ(w.log().count("no mission controller"), 1u);
    bridge.SwitchWeapon();
    EXPECT_EQ(w.log().count("SwitchWeapon: no weapon inventory"), 1u);
}

// The bridge's touchpad look step: the touchpad's axes are the look rates, so the same finger
// path drawn over the same half second turns the view by the same angle at 30, 60 and 120
// frames a second (the kit turns by rate x time; the pad divides each frame's drag by the
// frame's length).
TEST(BridgeTouchpad, TheSameDragTurnsTheSameAngleAtEveryFrameRate) {
    std::vector<float> turns;
    // Each rate gets a fresh world, so no turn or touch carries over from the run before.
    for (float dt : {1.f / 30, 1.f / 60, 1.f / 120}) {
        World w;
        Object& canvas = ui::canvas(w);
        Object& area =
            ui::image(w, canvas, "LookPad", Anchors::span({0.5f, 0}, {1, 1}), {0, 0}, {0, 0})
                .object();
        area.add<kits::Touchpad>();
        kits::FpsPlayer& fps = kits::FpsPlayer::create(w, {0, 0, 0});
        InputControl& bridge = fps.object().add<InputControl>();
        // The scene is stepped once before the starting angle is read, so a change made during the
        // first frame does not count as part of the turn.
        w.advance(dt);
        const float start = fps.yaw();
        w.input().beginFrame();
        // The finger goes down in a frame of its own, without moving, so the drag is measured from
        // this point.
        w.ui().pointerDown(1, {800, 300});
        w.advance(dt);
        // 240 pixels to the right in half a second, one move a frame.
        const int n = static_cast<int>(std::lround(0.5f / dt));
        float seen = 0;
        for (int i = 1; i <= n; ++i) {
            w.input().beginFrame();
            // The position is worked out from the start and not added up, so the last move ends at
            // 1040 at every rate. The steps are 16, 8 and 4 pixels for 15, 30 and 60 moves;
            // divided by the frame length, each comes to 480 pixels a second.
            w.ui().pointerMove(1, {800 + 240.f * float(i) / float(n), 300});
            w.advance(dt);
            // The sum only shows that the pad's axis reached the bridge. It is not an angle and
            // grows with the number of frames, so it is not compared between rates.
            seen += bridge.lookX;
        }
        w.input().beginFrame();
        w.ui().pointerUp(1, {1040, 300});
        w.advance(dt);
        EXPECT_GT(seen, 0.f) << "the bridge carried the pad's axis";
        EXPECT_EQ(bridge.lookX, 0.f) << "a lifted finger turns nothing";
        // The remainder brings the difference into -180 to 180 degrees, so a turn that crosses the
        // point where the angle wraps still reads as its true size.
        turns.push_back(std::remainder(fps.yaw() - start, 360.f));
    }
    ASSERT_EQ(turns.size(), 3u);
    // Without a real turn the comparisons below would say little, as their tolerance is 2 percent
    // of this value and three turns of zero would agree.
    EXPECT_GT(turns[1], 5.f);
    EXPECT_NEAR(turns[0], turns[1], 0.02f * turns[1]);
    EXPECT_NEAR(turns[2], turns[1], 0.02f * turns[1]);
}
