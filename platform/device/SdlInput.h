// Turns SDL events into the game's input: keys, mouse buttons, motion and wheel, fingers and
// game controllers become raw names in eng::Input; the mouse's left button and every finger
// also become touches and interface pointers. Raw names: "w", "left shift", "mouse 0",
// "mouse x", "mouse wheel", "pad a", "pad dpad left", "pad left x", "pad right trigger" (a
// trigger is an axis, and also a key while pulled past half way).
#pragma once

#include <SDL.h>

#include "engine/Math.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class World;
}

namespace dev {

class SdlInput {
public:
    // The mouse is one touch and one pointer, with this id; fingers take the ids above it.
    static constexpr int kMousePointer = 0;

    // With controllers, game controllers are opened as they come and go (SDL reports the ones
    // already plugged in as arrivals). `window` converts window points to drawable pixels; it
    // may be null (then points are pixels and the screen is the world's screen size).
    SdlInput(eng::World& world, SDL_Window* window, bool controllers);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    struct PollResult {
        bool quit = false;    // window closed, or the process was asked to stop
        bool resized = false; // drawable size changed
        // The system's life-cycle notices, in the order a phone sends them: the app leaves
        // the screen, comes back, is short of memory, or its GL context was lost (every GPU
        // object must be made again).
        bool background = false;
        bool foreground = false;
        bool lowMemory = false;
        bool deviceReset = false;
    };
    // Handles every pending SDL event.
    PollResult poll();
    // Handles one event; also what poll() does for each.
    void handle(const SDL_Event& e, PollResult& result);

    // The raw name of a key: SDL's name in lower case ("left shift", "space", "a").
    static std::string keyName(SDL_Keycode key);
    static std::string buttonName(Uint8 sdlMouseButton); // "mouse 0" is the left button
    static std::string controllerButtonName(SDL_GameControllerButton b); // "pad a"
    static std::string controllerAxisName(SDL_GameControllerAxis a);     // "pad left x"
    // True for every raw name this class can report (keys, mouse buttons and controller
    // buttons), as input scripts may press them.
    static bool isRawKeyName(std::string_view name);

private:
    eng::Vec2 toScreen(int x, int y) const;
    eng::Vec2 fingerToScreen(float x, float y) const;
    void releasePointers();
    // One event kind each; handle() picks the one for the event's type.
    void onWindow(const SDL_WindowEvent& e, PollResult& r);
    void onKey(const SDL_KeyboardEvent& e);
    void onMouseButton(const SDL_MouseButtonEvent& e);
    void onMouseMotion(const SDL_MouseMotionEvent& e);
    void onMouseWheel(const SDL_MouseWheelEvent& e);
    void onFinger(const SDL_TouchFingerEvent& e);
    void onControllerButton(const SDL_ControllerButtonEvent& e);
    void onControllerAxis(const SDL_ControllerAxisEvent& e);
    void controllerAdded(int deviceIndex);
    void controllerRemoved(SDL_JoystickID id);
    void setPadKey(SDL_JoystickID pad, const std::string& key, bool down);

    eng::World& world_;
    SDL_Window* window_;
    bool controllers_;
    bool mouseTouching_ = false;
    // SDL finger -> the small id the game sees (1, 2, ...; freed ids are reused).
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::set<std::string> held;
        std::set<std::string> axes;
    };
    std::map<SDL_JoystickID, Pad> pads_;
};

} // namespace dev
