// SDL events into the game's input: keys and mouse buttons by raw name, the mouse as one
// touch and one interface pointer, fingers as touches with their own ids, and game
// controllers (a virtual one here) whose inputs let go when the controller is lost. The
// device's SDL input is tested here, beside the game's bindings that it must serve.
#include "device/SdlInput.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "scenes/InputBindings.h"

#include <gtest/gtest.h>

using dev::SdlInput;

namespace {

// SDL reports a key that is held down as further SDL_KEYDOWN events with a nonzero repeat field,
// so a repeat differs from a first press in that field alone.
SDL_Event key(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Positions count from the top of the window, as SDL gives them. The which field names the mouse
// an event came from; SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from a touch.
SDL_Event mouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL carries the new position and the movement as separate fields, so the caller must keep them
// in step: from (310, 190) to (320, 195) goes with (10, 5).
SDL_Event mouseMotion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// SDL gives finger positions as shares of the window from 0 to 1, with y growing downward, not as
// pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Each test gets a new world, device input and result. The world is declared before the input that
// works on it, so it is built first and destroyed last. Nothing here resets result, so its flags
// carry over from one send() to the next within a test.
class SdlInputTest : public ::testing::Test {
protected:
    // Hands the event straight to handle(), leaving out SDL's own queue, so a test decides exactly
    // which events arrive and in which order.
    void send(const SDL_Event& e) { input.handle(e, result); }
    // Starts a new input frame: getKeyDown() and getKeyUp() answer for the current frame only,
    // while a held key stays held across the call.
    void nextFrame() { world.input().beginFrame(); }

    eng::World world; // 1280x720
    SdlInput input{world, nullptr, false};
    SdlInput::PollResult result;
};

} // namespace

TEST(SdlInputNames, RawNamesFollowTheInputConvention) {
    EXPECT_EQ(SdlInput::keyName(SDLK_w), "w");
    EXPECT_EQ(SdlInput::keyName(SDLK_SPACE), "space");
    EXPECT_EQ(SdlInput::keyName(SDLK_LSHIFT), "left shift");
    EXPECT_EQ(SdlInput::keyName(SDLK_LCTRL), "left ctrl");
    EXPECT_EQ(SdlInput::keyName(SDLK_ESCAPE), "escape");
    EXPECT_EQ(SdlInput::keyName(SDLK_F1), "f1");
    EXPECT_EQ(SdlInput::buttonName(SDL_BUTTON_LEFT), "mouse 0");
    // SDL numbers the buttons left 1, middle 2 and right 3, but the raw name of the right one is
    // "mouse 1", so the name is not simply SDL's number less one.
    EXPECT_EQ(SdlInput::buttonName(SDL_BUTTON_RIGHT), "mouse 1");
    EXPECT_EQ(SdlInput::controllerButtonName(SDL_CONTROLLER_BUTTON_A), "pad a");
    EXPECT_EQ(SdlInput::controllerButtonName(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "pad dpad left");
    EXPECT_EQ(SdlInput::controllerAxisName(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), "pad right trigger");
    for (const char* name : {"w", "space", "left shift", "escape", "f1", "]", "0", "mouse 0",
                             "mouse 2", "pad a", "pad dpad up", "pad right trigger"})
        EXPECT_TRUE(SdlInput::isRawKeyName(name)) << name;
    // Names are matched exactly: capitals, a shift without its side, an unknown pad button and an
    // empty name are all refused, and so is "fire", which is an action and not a key.
    for (const char* name : {"W", "Space", "mouse 9", "pad z", "shift", "", "fire"})
        EXPECT_FALSE(SdlInput::isRawKeyName(name)) << name;
}

TEST(SdlInputNames, EveryBindingUsesNamesTheDeviceReports) {
    // A binding is tied to the device by the text of its names alone, so a misspelled name would
    // compile and then never react. Going through the real table catches that here.
    for (const auto& [name, binding] : scenes::inputBindings()) {
        for (const auto* list : {&binding.positive, &binding.negative})
            for (const auto& k : *list)
                EXPECT_TRUE(SdlInput::isRawKeyName(k)) << name << ": " << k;
        // Analog sources are not keys, so they are held against the mouse axis names and the "pad
        // " prefix instead of isRawKeyName().
        for (const auto& a : binding.analog)
            EXPECT_TRUE(a == "mouse x" || a == "mouse y" || a == "mouse wheel" ||
                        a.starts_with("pad "))
                << a;
    }
}

TEST_F(SdlInputTest, KeysAreHeldByRawNameAndRepeatsAreNotNewPresses) {
    send(key(SDLK_LCTRL, true));
    EXPECT_TRUE(world.input().getKeyDown("left ctrl"));
    nextFrame();
    // The repeat comes in a new frame, so getKeyDown() would be true again if it were taken for a
    // fresh press; the key must still count as held.
    send(key(SDLK_LCTRL, true, true));
    EXPECT_TRUE(world.input().getKey("left ctrl"));
    EXPECT_FALSE(world.input().getKeyDown("left ctrl"));
    send(key(SDLK_LCTRL, false));
    EXPECT_TRUE(world.input().getKeyUp("left ctrl"));
}

TEST_F(SdlInputTest, TheMouseIsOneTouchAndOnePointerThatClicksAButton) {
    auto& canvas = world.create("Canvas");
    canvas.add<eng::Canvas>();
    // The button is 200 by 100 and placed from the canvas's bottom left corner. The clicks below
    // land at (310, 530), which is 10 right of and 10 above its anchored position (300, 520).
    auto& o = world.create("Fire", &canvas);
    o.add<eng::RectTransform>(eng::Anchors::bottomLeft(), eng::Vec2(200, 100))
        .setAnchoredPosition({300, 520});
    o.add<eng::Image>("white");
    int clicks = 0;
    o.add<eng::Button>().onClick().add([&] { ++clicks; });

    send(mouseButton(SDL_BUTTON_LEFT, true, 310, 190)); // 190 from the top = 530 from the bottom
    // ASSERT because the lines below index touches()[0], which needs at least one entry.
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().touches()[0].fingerId, SdlInput::kMousePointer);
    EXPECT_EQ(world.input().touches()[0].position, eng::Vec2(310, 530));
    EXPECT_TRUE(world.input().getKey("mouse 0"));
    nextFrame();
    // The 5 pixels down in SDL's coordinates must come out as -5, because the game's y axis points
    // up.
    send(mouseMotion(320, 195, 10, 5));
    EXPECT_EQ(world.input().touches()[0].phase, eng::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(world.input().rawAxis("mouse x"), 10);
    EXPECT_FLOAT_EQ(world.input().rawAxis("mouse y"), -5) << "y grows up";
    nextFrame();
    // The touch stays in the list as Ended for the rest of this frame, and the release over the
    // same button completes the click.
    send(mouseButton(SDL_BUTTON_LEFT, false, 320, 195));
    EXPECT_EQ(world.input().touches()[0].phase, eng::TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);

    // The right button is a key only: no touch, no click.
    nextFrame();
    send(mouseButton(SDL_BUTTON_RIGHT, true, 310, 190));
    send(mouseButton(SDL_BUTTON_RIGHT, false, 310, 190));
    // The new frame also drops touches that have ended, so a count of 0 shows that neither button
    // left one behind.
    nextFrame();
    EXPECT_EQ(world.input().touchCount(), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlInputTest, MouseEventsMadeUpFromFingersAreIgnored) {
    // SDL can send a mouse event alongside a finger event for the same contact. Taking both would
    // count one finger twice, as a touch and as the mouse.
    send(mouseButton(SDL_BUTTON_LEFT, true, 10, 10, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(world.input().touchCount(), 0);
    EXPECT_FALSE(world.input().getKey("mouse 0"));
}

TEST_F(SdlInputTest, FingersGetSmallIdsOfTheirOwnAndFreedIdsComeBack) {
    // SDL's ids may be any number, so each finger gets a small id in order of arrival. The
    // position is scaled to the 1280x720 world and turned over: 0.25 * 1280 = 320 and (1 - 0.5) *
    // 720 = 360. The second finger gives 960 and (1 - 0.25) * 720 = 540.
    send(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    send(finger(SDL_FINGERDOWN, 9002, 0.75f, 0.25f));
    ASSERT_EQ(world.input().touchCount(), 2);
    EXPECT_EQ(world.input().touches()[0].fingerId, 1);
    EXPECT_EQ(world.input().touches()[0].position, eng::Vec2(320, 360));
    EXPECT_EQ(world.input().touches()[1].fingerId, 2);
    EXPECT_EQ(world.input().touches()[1].position, eng::Vec2(960, 540));
    nextFrame();
    send(finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    nextFrame();
    send(finger(SDL_FINGERDOWN, 9003, 0.5f, 0.5f));
    // Finger 9002 is still down, and the place of the new touch in the list is not fixed, so the
    // test searches for it. Asking for Began as well as id 1 keeps a leftover entry of the lifted
    // finger from passing.
    bool sawReuse = false;
    for (auto& t : world.input().touches())
        sawReuse |= t.fingerId == 1 && t.phase == eng::TouchPhase::Began;
    EXPECT_TRUE(sawReuse);
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfEverything) {
    send(key(SDLK_w, true));
    send(mouseButton(SDL_BUTTON_LEFT, true, 100, 100));
    send(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    // In the new frame the key and both touches are held rather than just pressed, which is the
    // state that focus loss has to clear.
    nextFrame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(e);
    EXPECT_FALSE(world.input().getKey("w"));
    EXPECT_FALSE(world.input().getKey("mouse 0"));
    for (auto& t : world.input().touches())
        EXPECT_EQ(t.phase, eng::TouchPhase::Canceled);
    // The interface keeps its own pointer state beside the input's, so it must be let go too, or a
    // button could stay pressed.
    EXPECT_FALSE(world.ui().pointerIsDown(SdlInput::kMousePointer));
}

TEST_F(SdlInputTest, GoingToTheBackgroundLetsGoOfEverythingAndTerminatingQuits) {
    send(key(SDLK_w, true));
    send(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    nextFrame();
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    send(e);
    EXPECT_FALSE(world.input().getKey("w"));
    for (auto& t : world.input().touches())
        EXPECT_EQ(t.phase, eng::TouchPhase::Canceled);
    EXPECT_FALSE(result.quit) << "the app only left the screen";
    EXPECT_TRUE(result.background);
    // The same event is sent again with another type; only this one may ask the loop to quit.
    e.type = SDL_APP_TERMINATING;
    send(e);
    EXPECT_TRUE(result.quit);
}

TEST_F(SdlInputTest, TheSystemsNoticesReachTheLoopEachAsItsOwnFlag) {
    struct Case {
        Uint32 type;
        // A pointer to member lets each row name the flag its event must set, read below as
        // r.*c.flag.
        bool SdlInput::PollResult::*flag;
    };
    const Case cases[] = {
        {SDL_APP_WILLENTERBACKGROUND, &SdlInput::PollResult::background},
        {SDL_APP_DIDENTERFOREGROUND, &SdlInput::PollResult::foreground},
        {SDL_APP_LOWMEMORY, &SdlInput::PollResult::lowMemory},
        {SDL_RENDER_DEVICE_RESET, &SdlInput::PollResult::deviceReset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A fresh result for each row, since a flag left over from the row before would spoil the
        // sum.
        SdlInput::PollResult r;
        SDL_Event e{};
        e.type = c.type;
        input.handle(e, r);
        EXPECT_TRUE(r.*c.flag);
        // Each bool counts as 0 or 1, so the sum is the number of flags set. A flag added to
        // PollResult must be added here as well, or it goes uncounted.
        int set = r.background + r.foreground + r.lowMemory + r.deviceReset + r.quit + r.resized;
        EXPECT_EQ(set, 1) << "one notice, one flag";
    }
}

TEST_F(SdlInputTest, AndroidsBackKeyIsTheSameBackAsEscape) {
    scenes::bindInputs(world.input());
    for (SDL_Keycode k : {SDLK_AC_BACK, SDLK_ESCAPE}) {
        SCOPED_TRACE(SdlInput::keyName(k));
        // Starts a new frame so that the press of the second key is judged apart from the release
        // of the first.
        nextFrame();
        send(key(k, true));
        EXPECT_TRUE(world.input().getButtonDown("Cancel"));
        EXPECT_FALSE(world.input().getButtonDown("Pause")) << "a mission's Back goes by its screen";
        nextFrame();
        send(key(k, false));
    }
}

TEST_F(SdlInputTest, WheelAndQuit) {
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = -2;
    w.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    send(w);
    // Wheel steps within one frame add up: -2 and -2 read as -4, where keeping just the last event
    // would give -2.
    send(w);
    EXPECT_FLOAT_EQ(world.input().rawAxis("mouse wheel"), -4);
    scenes::bindInputs(world.input());
    EXPECT_FLOAT_EQ(world.input().getAxis("Mouse Scroll Wheel"), -4);
    EXPECT_FALSE(result.quit);
    SDL_Event q{};
    q.type = SDL_QUIT;
    send(q);
    EXPECT_TRUE(result.quit);
}

// This test goes through SDL's real event queue with poll(), so it needs SDL started and uses a
// world of its own instead of the fixture.
TEST(SdlInputController, ALostControllerReleasesWhatItHeld) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    eng::World world;
    scenes::bindInputs(world.input());
    {
        // The inner block destroys the input before SDL_Quit(), so anything it still holds from
        // SDL is let go while SDL is running.
        SdlInput input(world, nullptr, true);
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        // The test needs a joystick handle of its own, because the calls that set virtual buttons
        // and axes take a handle and not the device index.
        SDL_Joystick* joy = SDL_JoystickOpen(index);
        ASSERT_NE(joy, nullptr) << SDL_GetError();
        input.poll(); // the arrival: the controller is opened
        ASSERT_TRUE(world.log().contains("Game controller connected"));

        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
        // SDL's stick axes are negative upward, so -32767 must arrive as +1 in the game's
        // convention.
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32767);
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        // The values set above become events only when SDL updates its joysticks; poll() then has
        // them to read.
        SDL_JoystickUpdate();
        input.poll();
        EXPECT_TRUE(world.input().getButton("Jump")) << "pad a";
        EXPECT_TRUE(world.input().getButton("Fire")) << "the right trigger pulled all the way";
        EXPECT_FLOAT_EQ(world.input().getAxis("Xbox Dpad X"), 1);
        EXPECT_FLOAT_EQ(world.input().rawAxis("pad left y"), 1) << "stick pushed up reads +1";

        // Ends the frame of the presses, so that the getButtonUp() below can come only from the
        // controller's loss. The buttons are never set back to 0, so the release has to come from
        // the disconnect itself.
        world.input().beginFrame();
        SDL_JoystickClose(joy);
        SDL_JoystickDetachVirtual(index);
        input.poll();
        EXPECT_TRUE(world.log().contains("Game controller disconnected"));
        EXPECT_FALSE(world.input().getButton("Jump"));
        EXPECT_TRUE(world.input().getButtonUp("Jump"));
        EXPECT_FALSE(world.input().getButton("Fire"));
        EXPECT_FLOAT_EQ(world.input().getAxis("Xbox Dpad X"), 0);
        EXPECT_FLOAT_EQ(world.input().rawAxis("pad left y"), 0);
    }
    SDL_Quit();
}
