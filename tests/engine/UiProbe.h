// Probes for interface tests: a behaviour that records the pointer events it takes, and a
// behaviour whose by-name operations record what widgets sent them.
#pragma once

#include "engine/Behaviour.h"
#include "engine/PointerHandler.h"
#include "engine/Ui.h"
#include "engine/World.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace enginetest {

// Records the pointer events it is sent in two forms: a short line in a trace shared with other
// probes, for checking order, and a copy of the event, for checking its fields.
class PointerProbe : public eng::Behaviour, public eng::PointerHandler {
public:
    // The trace is kept by reference and must outlive the probe's last event.
    PointerProbe(std::vector<std::string>& trace, std::string name, PointerKinds kinds)
        : trace_(trace), name_(std::move(name)), kinds_(kinds) {}

    PointerKinds pointerKinds() const override { return kinds_; }
    // Read from a public field so that a test can switch it between presses.
    bool usesDragThreshold() const override { return threshold; }
    void onPointerDown(const eng::PointerEvent& e) override {
        // Noted before the throw, so a failing handler still leaves its entry.
        note("down", e);
        if (throwOnDown) throw std::runtime_error("probe failed on purpose");
    }
    // A cancel has no callback of its own. It comes as an up with the flag set.
    void onPointerUp(const eng::PointerEvent& e) override { note(e.canceled ? "cancel" : "up", e); }
    void onPointerClick(const eng::PointerEvent& e) override { note("click", e); }
    void onBeginDrag(const eng::PointerEvent& e) override { note("begin", e); }
    void onDrag(const eng::PointerEvent& e) override { note("drag", e); }
    void onEndDrag(const eng::PointerEvent& e) override { note("end", e); }
    void onPointerEnter(const eng::PointerEvent& e) override { note("enter", e); }
    void onPointerExit(const eng::PointerEvent& e) override { note("exit", e); }

    std::vector<eng::PointerEvent> events;
    bool threshold = true;
    bool throwOnDown = false;

private:
    // Makes entries such as "Fire.down#7": name, event, pointer id.
    void note(const char* what, const eng::PointerEvent& e) {
        trace_.push_back(name_ + "." + what + "#" + std::to_string(e.pointerId));
        events.push_back(e);
    }
    std::vector<std::string>& trace_;
    std::string name_;
    PointerKinds kinds_;
};

// Stands in for the game code a widget calls. Pings and ints go to the shared trace, floats and
// bools to lists of their own.
class Sink : public eng::Behaviour {
public:
    // Actions find their target by these strings, so a method not registered here cannot be
    // reached by name.
    explicit Sink(std::vector<std::string>& trace) : trace_(trace) {
        op("Ping", &Sink::Ping);
        op("SetFloat", &Sink::SetFloat);
        op("SetBool", &Sink::SetBool);
        op("SetInt", &Sink::SetInt);
    }
    void Ping() { trace_.push_back("Ping"); }
    void SetFloat(float v) { floats.push_back(v); }
    void SetBool(bool v) { bools.push_back(v); }
    void SetInt(int v) { trace_.push_back("SetInt " + std::to_string(v)); }

    std::vector<float> floats;
    std::vector<bool> bools;

private:
    std::vector<std::string>& trace_;
};

// A tap, a press and a drag as a finger would make them, in screen pixels.
inline void tap(eng::Ui& ui, eng::Vec2 px, int id = 0) {
    // Down and up at the same point with no move between, so no drag can begin.
    ui.pointerDown(id, px);
    ui.pointerUp(id, px);
}

} // namespace enginetest
