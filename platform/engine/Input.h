// Input state for one frame, written by the device (or by tests and input scripts) and read
// by behaviours: touches with phases and pixel positions, raw keys, and named buttons and axes
// resolved through one bindings table.
//
// Screen positions are in pixels with the origin at the bottom-left corner, y growing up, the
// same orientation as the interface canvas. (Input scripts give top-left pixel coordinates, as
// read off a screenshot; the script player flips them.)
#pragma once

#include "Math.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

// How a named button or axis is driven. Keys are raw names the device reports: "w", "space",
// "left shift", "mouse 0" (buttons), "mouse x", "mouse y", "mouse wheel" (deltas), "pad a",
// "pad left x" (controller).
struct Binding {
    std::vector<std::string> positive; // keys that hold the button, or push the axis to +1
    std::vector<std::string> negative; // keys that push the axis to -1
    std::vector<std::string> analog;   // raw axes added to the value (mouse deltas, sticks)
    float analogScale = 1.f;
    bool invert = false;
};

class Input {
public:
    // --- device side ---
    // Start of a frame: ended and cancelled touches leave, began and moved become stationary,
    // key edges clear, per-frame deltas reset.
    void beginFrame();
    void touchDown(int id, Vec2 pos);
    void touchMove(int id, Vec2 pos);
    void touchUp(int id, Vec2 pos);
    void touchCancel(int id);
    void setKey(std::string_view key, bool down);
    void addRawDelta(std::string_view axis, float delta); // summed over the frame
    void setRawAxis(std::string_view axis, float value);  // held value (sticks, triggers)
    void releaseAll(); // focus lost or controller gone: nothing stays stuck
    // Told once a frame for each kind of event that was dropped (a move or up for a finger
    // that is not down, a position or value that is not a number).
    void setDropReporter(std::function<void(std::string_view)> report) {
        report_ = std::move(report);
    }

    // --- game side ---
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool getKey(std::string_view key) const;
    bool getKeyDown(std::string_view key) const;
    bool getKeyUp(std::string_view key) const;
    float rawAxis(std::string_view axis) const;
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    float getAxis(std::string_view name) const;

    void bind(std::string name, Binding b) { bindings_[std::move(name)] = std::move(b); }
    const std::map<std::string, Binding, std::less<>>& bindings() const { return bindings_; }

private:
    const Binding* binding(std::string_view name) const;
    Touch* findTouch(int id);
    void dropped(std::string_view what);
    std::function<void(std::string_view)> report_;
    std::vector<std::string> droppedThisFrame_;

    std::vector<Touch> touches_;
    std::map<std::string, bool, std::less<>> keys_;
    std::map<std::string, bool, std::less<>> pressed_;  // went down this frame
    std::map<std::string, bool, std::less<>> released_; // went up this frame
    std::map<std::string, float, std::less<>> deltas_;
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, Binding, std::less<>> bindings_;
};

} // namespace eng
