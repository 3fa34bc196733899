// SDL event translation. Mouse events that SDL synthesises from fingers are skipped, and no
// touches are synthesised from the mouse, so each physical press reaches the game once.
#include "SdlInput.h"

#include "Pointers.h"

#include "engine/Input.h"
#include "engine/World.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace dev {

namespace {

// A fraction of full stick travel: raw values up to 4915 of 32767 read as 0. The rest is not
// rescaled, so a stick leaving the zone jumps straight to about 0.15.
constexpr float kStickDeadZone = 0.15f;

// Indexed by SDL_GameControllerButton, so the order must follow that enum.
const char* const kPadButtons[] = {
    "pad a",
    "pad b",
    "pad x",
    "pad y",
    "pad back",
    "pad guide",
    "pad start",
    "pad left stick",
    "pad right stick",
    "pad left shoulder",
    "pad right shoulder",
    "pad dpad up",
    "pad dpad down",
    "pad dpad left",
    "pad dpad right",
    "pad misc",
    "pad paddle 1",
    "pad paddle 2",
    "pad paddle 3",
    "pad paddle 4",
    "pad touchpad",
};
// Indexed by SDL_GameControllerAxis, in that enum's order. The two trigger names serve as key
// names too.
const char* const kPadAxes[] = {"pad left x",  "pad left y",       "pad right x",
                                "pad right y", "pad left trigger", "pad right trigger"};

std::string lower(std::string s) {
    // std::tolower is undefined for negative values, which a plain char can hold in UTF-8 key
    // names, hence the cast to unsigned char.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// Failing to start controller support is not fatal: it is logged and controllers_ is cleared,
// which makes handle skip device events and keeps the destructor from quitting a subsystem that
// never started.
SdlInput::SdlInput(eng::World& world, SDL_Window* window, bool controllers)
    : world_(world), window_(window), controllers_(controllers) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (controllers_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        world_.log().info(std::string("Game controllers unavailable: ") + SDL_GetError());
        controllers_ = false;
    }
}

// Controllers are closed while their subsystem is still running.
SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad.controller);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Turns SDL's "Left Shift" into "left shift". A key SDL has no name for gives an empty string,
// which onKey drops.
std::string SdlInput::keyName(SDL_Keycode key) {
    return lower(SDL_GetKeyName(key));
}

// SDL numbers the middle button 2 and the right one 3, while the names here put right before
// middle, so those cannot come from arithmetic. Buttons past the known five are SDL's number less
// one: 6 becomes "mouse 5".
std::string SdlInput::buttonName(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return "mouse 0";
    case SDL_BUTTON_RIGHT:
        return "mouse 1";
    case SDL_BUTTON_MIDDLE:
        return "mouse 2";
    case SDL_BUTTON_X1:
        return "mouse 3";
    case SDL_BUTTON_X2:
        return "mouse 4";
    default:
        return "mouse " + std::to_string(int(b) - 1);
    }
}

// Out-of-range values, SDL's invalid -1 included, give an empty name, which the event handler
// ignores.
std::string SdlInput::controllerButtonName(SDL_GameControllerButton b) {
    if (b < 0 || std::size_t(b) >= std::size(kPadButtons)) return {};
    return kPadButtons[b];
}

std::string SdlInput::controllerAxisName(SDL_GameControllerAxis a) {
    if (a < 0 || std::size_t(a) >= std::size(kPadAxes)) return {};
    return kPadAxes[a];
}

// Tells whether a name is one that key events can use. Stick axes are refused because they are
// never set as keys; the triggers are accepted because onControllerAxis also presses them.
bool SdlInput::isRawKeyName(std::string_view name) {
    if (name.empty()) return false;
    for (auto* b : kPadButtons)
        if (name == b) return true;
    if (name == "pad left trigger" || name == "pad right trigger") return true;
    if (name.starts_with("mouse ")) {
        auto n = name.substr(6);
        // Decides every name with the mouse prefix here: "mouse 3" passes, while "mouse 12" and
        // the movement axis "mouse x" do not.
        return n.size() == 1 && n[0] >= '0' && n[0] <= '4';
    }
    // By scancode: SDL's scancode names are the key names of a US layout, and the table is
    // there before SDL starts (scripts are checked before any window opens). Matching is
    // case-blind in SDL; the game's raw names are lower case.
    const std::string text(name);
    const SDL_Scancode sc = SDL_GetScancodeFromName(text.c_str());
    // The round trip enforces the lower case: "Space" finds a scancode, but its lowered name
    // "space" differs from the text, so it is refused.
    return sc != SDL_SCANCODE_UNKNOWN && lower(SDL_GetScancodeName(sc)) == text;
}

// With an 800 x 600 window on a 1600 x 1200 drawable, the point (100, 50) becomes (200, 1100).
// Without a window, the world's screen size is used at scale 1.
eng::Vec2 SdlInput::toScreen(int x, int y) const {
    // Mouse positions come in window points; the game works in drawable pixels, y up.
    int ww = world_.screenWidth(), wh = world_.screenHeight();
    int dw = ww, dh = wh;
    if (window_) {
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        // A window reporting no size is treated as the size of its drawable, giving a scale of 1
        // instead of a division by zero.
        if (ww <= 0 || wh <= 0) ww = dw, wh = dh;
    }
    const float sx = ww > 0 ? float(dw) / float(ww) : 1.f;
    const float sy = wh > 0 ? float(dh) / float(wh) : 1.f;
    return {float(x) * sx, float(dh) - float(y) * sy};
}

// SDL gives finger positions as fractions of the window from the top left, so no point-to-pixel
// scale is needed: (0.25, 0.25) on a 1600 x 1200 drawable is (400, 900).
eng::Vec2 SdlInput::fingerToScreen(float x, float y) const {
    int dw = world_.screenWidth(), dh = world_.screenHeight();
    if (window_) SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return {x * float(dw), (1.f - y) * float(dh)};
}

// Empties the queue in arrival order, so a press and release within one poll are both passed on.
// The flags in the result are only ever raised, so ten resizes still report as one.
SdlInput::PollResult SdlInput::poll() {
    PollResult r;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e, r);
    return r;
}

// Cancels the presses in progress and forgets them. A release or move that arrives later for one
// of them finds no record and sends no pointer event.
void SdlInput::releasePointers() {
    if (mouseTouching_) pointerCancel(world_, kMousePointer);
    mouseTouching_ = false;
    for (auto& [key, id] : fingers_)
        pointerCancel(world_, id);
    fingers_.clear();
}

void SdlInput::handle(const SDL_Event& e, PollResult& r) {
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: // the system ends the app: leave the loop, the store closes
        r.quit = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        // No release arrives for what was held when the app left the screen.
        releasePointers();
        world_.input().releaseAll();
        r.background = true;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        r.foreground = true;
        break;
    case SDL_APP_LOWMEMORY:
        r.lowMemory = true;
        break;
    case SDL_RENDER_DEVICE_RESET:
        r.deviceReset = true;
        break;
    case SDL_WINDOWEVENT:
        onWindow(e.window, r);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        onKey(e.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        onMouseButton(e.button);
        break;
    case SDL_MOUSEMOTION:
        onMouseMotion(e.motion);
        break;
    case SDL_MOUSEWHEEL:
        onMouseWheel(e.wheel);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        onFinger(e.tfinger);
        break;
    // The same field means different things in these two events: a device index when added, an
    // instance id when removed.
    case SDL_CONTROLLERDEVICEADDED:
        if (controllers_) controllerAdded(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controllers_) controllerRemoved(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        onControllerButton(e.cbutton);
        break;
    case SDL_CONTROLLERAXISMOTION:
        onControllerAxis(e.caxis);
        break;
    default:
        break;
    }
}

void SdlInput::onWindow(const SDL_WindowEvent& e, PollResult& r) {
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_RESIZED) {
        r.resized = true;
    } else if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while another window had focus would otherwise stay held.
        releasePointers();
        world_.input().releaseAll();
    } else if (e.event == SDL_WINDOWEVENT_CLOSE) {
        r.quit = true;
    }
}

void SdlInput::onKey(const SDL_KeyboardEvent& e) {
    // Drops the repeats SDL sends while a key is held, so one press sets the key down once.
    if (e.repeat) return;
    if (auto name = keyName(e.keysym.sym); !name.empty())
        world_.input().setKey(name, e.type == SDL_KEYDOWN);
}

// Each button sets its key, but only the left one acts as a pointer. mouseTouching_ pairs the
// calls: pointerUp is sent only after a pointerDown that has not been cancelled.
void SdlInput::onMouseButton(const SDL_MouseButtonEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    world_.input().setKey(buttonName(e.button), down);
    if (e.button != SDL_BUTTON_LEFT) return;
    const eng::Vec2 p = toScreen(e.x, e.y);
    if (down && !mouseTouching_) {
        mouseTouching_ = true;
        pointerDown(world_, kMousePointer, p);
    } else if (!down && mouseTouching_) {
        mouseTouching_ = false;
        pointerUp(world_, kMousePointer, p);
    }
}

void SdlInput::onMouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    // Converting both ends of the movement scales it to drawable pixels and turns y upwards: at
    // scale 2, a move of 5 points down the window gives a "mouse y" of -10.
    const eng::Vec2 a = toScreen(e.x - e.xrel, e.y - e.yrel);
    const eng::Vec2 b = toScreen(e.x, e.y);
    world_.input().addRawDelta("mouse x", b.x - a.x);
    world_.input().addRawDelta("mouse y", b.y - a.y);
    if (mouseTouching_) pointerMove(world_, kMousePointer, b);
}

void SdlInput::onMouseWheel(const SDL_MouseWheelEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    // SDL reports opposite signs when the system's scrolling direction is flipped; this undoes
    // that, so the sign means the same on either setting.
    const float flip = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
    world_.input().addRawDelta("mouse wheel", float(e.y) * flip);
}

void SdlInput::onFinger(const SDL_TouchFingerEvent& e) {
    // Finger ids are told apart per touch device, so the device id is part of the key.
    const auto key = std::make_pair(e.touchId, e.fingerId);
    const eng::Vec2 p = fingerToScreen(e.x, e.y);
    if (e.type == SDL_FINGERDOWN) {
        if (fingers_.count(key)) return;
        // Takes the lowest free id above the mouse's, so no two pointers share one. With the first
        // two ids in use, lifting the first finger lets the next touch reuse its id while the
        // second keeps its own.
        int id = kMousePointer + 1;
        while (
            std::any_of(fingers_.begin(), fingers_.end(), [id](auto& f) { return f.second == id; }))
            ++id;
        fingers_[key] = id;
        pointerDown(world_, id, p);
        return;
    }
    auto it = fingers_.find(key);
    // Fingers cancelled by releasePointers, or whose press was never seen, end here.
    if (it == fingers_.end()) return;
    if (e.type == SDL_FINGERMOTION) {
        pointerMove(world_, it->second, p);
    } else {
        pointerUp(world_, it->second, p);
        fingers_.erase(it);
    }
}

void SdlInput::onControllerButton(const SDL_ControllerButtonEvent& e) {
    auto name = controllerButtonName(SDL_GameControllerButton(e.button));
    if (!name.empty()) setPadKey(e.which, name, e.type == SDL_CONTROLLERBUTTONDOWN);
}

void SdlInput::onControllerAxis(const SDL_ControllerAxisEvent& e) {
    auto name = controllerAxisName(SDL_GameControllerAxis(e.axis));
    if (name.empty()) return;
    // The raw range is lopsided: -32768 would give slightly less than -1, hence the clamp.
    float v = std::clamp(float(e.value) / 32767.f, -1.f, 1.f);
    const bool trigger =
        e.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    if (!trigger) {
        if (std::abs(v) < kStickDeadZone) v = 0;
        // SDL's stick y grows downwards; the game's grows up.
        if (e.axis == SDL_CONTROLLER_AXIS_LEFTY || e.axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
    }
    world_.input().setRawAxis(name, v);
    // Remembered so that controllerRemoved can centre the axes this controller has moved.
    if (auto it = pads_.find(e.which); it != pads_.end()) it->second.axes.insert(name);
    // A trigger is also a button (fire, zoom), pulled past half way; a little slack keeps a
    // trigger resting near the middle from chattering.
    if (trigger) {
        // For example, a pull to 0.56 presses the key, easing to 0.5 keeps it held, and 0.44
        // releases it.
        const bool held = world_.input().getKey(name);
        if (!held && v > 0.55f)
            setPadKey(e.which, name, true);
        else if (held && v < 0.45f)
            setPadKey(e.which, name, false);
    }
}

void SdlInput::controllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // A device index can shift as controllers come and go; the instance id stays with the device
    // and is what its later events carry.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL counts opens, and each entry is closed just once, so a repeated event must not open the
    // controller again.
    if (pads_.count(id)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        world_.log().info(std::string("Game controller could not be opened: ") + SDL_GetError());
        return;
    }
    pads_[id].controller = c;
    const char* name = SDL_GameControllerName(c);
    world_.log().info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void SdlInput::controllerRemoved(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    // Taken out of pads_ before the keys are let go, so that the search below sees only the other
    // controllers.
    Pad pad = std::move(it->second);
    pads_.erase(it);
    // Whatever the lost controller held lets go, unless another controller still holds it.
    for (const auto& key : pad.held) {
        bool heldElsewhere = std::any_of(pads_.begin(), pads_.end(),
                                         [&](auto& p) { return p.second.held.count(key); });
        if (!heldElsewhere) world_.input().setKey(key, false);
    }
    // A controller that is gone sends no centring event, so its axes would otherwise stay at their
    // last values.
    for (const auto& axis : pad.axes)
        world_.input().setRawAxis(axis, 0);
    SDL_GameControllerClose(pad.controller);
    world_.log().info("Game controller disconnected");
}

// Controllers share key names, so each keeps its own set of held keys and the key goes up only
// when the last holder lets go. If two hold "pad a", the first release changes nothing and the
// second releases the key.
void SdlInput::setPadKey(SDL_JoystickID pad, const std::string& key, bool down) {
    auto it = pads_.find(pad);
    if (it != pads_.end()) {
        if (down)
            it->second.held.insert(key);
        else
            it->second.held.erase(key);
    }
    // The set must be updated before this check, or the releasing controller would count itself as
    // still holding the key.
    if (!down &&
        std::any_of(pads_.begin(), pads_.end(), [&](auto& p) { return p.second.held.count(key); }))
        return;
    world_.input().setKey(key, down);
}

} // namespace dev
