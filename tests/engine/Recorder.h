// A probe behaviour for engine tests: appends "<name>.<step>" to a shared trace.
#pragma once

#include "engine/Behaviour.h"
#include "engine/World.h"

#include <functional>
#include <string>
#include <vector>

namespace enginetest {

using Trace = std::vector<std::string>;

// Turns engine steps into lines of a trace owned by the test, so the order of steps across several
// objects can be compared as a plain list. Awake, start and update write their line before running
// an optional hook, so whatever a hook appends comes after it. The trace is held by reference and
// must outlive the world, whose teardown writes to it too.
class Recorder : public eng::Behaviour {
public:
    Recorder(Trace& trace, std::string name) : trace_(trace), name_(std::move(name)) {
        op("Ping", &Recorder::Ping);
        op("Say", &Recorder::Say);
    }
    void awake() override {
        note("awake");
        if (onAwake) onAwake(*this);
    }
    void start() override {
        note("start");
        if (onStart) onStart(*this);
    }
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void fixedUpdate() override { note("fixed"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void Ping() { note("Ping"); }
    void Say(std::string s) { note("Say:" + s); }

    std::function<void(Recorder&)> onAwake, onStart, onUpdate;
    const std::string& label() const { return name_; }

private:
    void note(const std::string& step) { trace_.push_back(name_ + "." + step); }
    Trace& trace_;
    std::string name_;
};

// Matches by suffix: "fixed" takes that step from every recorder, "Big0.update" just the one from
// Big0.
inline std::vector<std::string> only(const Trace& t, const std::string& step) {
    std::vector<std::string> out;
    for (auto& s : t)
        if (s.size() >= step.size() && s.compare(s.size() - step.size(), step.size(), step) == 0)
            out.push_back(s);
    return out;
}

} // namespace enginetest
