// Small helpers for the physics tests: scenery, a behaviour that writes down its trigger
// notices, and one fixed step per frame.
#pragma once

#include "engine/Behaviour.h"
#include "engine/World.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace physicstest {

using Notes = std::vector<std::string>;

// Frames of exactly one physics step each.
inline constexpr float kStep = 0.02f;

inline void steps(eng::World& w, int n) {
    for (int i = 0; i < n; ++i)
        w.advance(kStep);
}

inline eng::Object& staticBox(eng::World& w, const std::string& name, eng::Vec3 centre,
                              eng::Vec3 size) {
    auto& o = w.create(name);
    o.setPosition(centre);
    o.add<physics::BoxCollider>(size);
    return o;
}

// Writes "<own object> <enter|stay|exit> <other collider's object>".
class TriggerLog : public eng::Behaviour {
public:
    explicit TriggerLog(Notes& notes) : notes_(notes) {}
    void onTriggerEnter(physics::Collider& c) override { note("enter", c, onEnter); }
    void onTriggerStay(physics::Collider& c) override { note("stay", c, onStay); }
    void onTriggerExit(physics::Collider& c) override { note("exit", c, onExit); }

    std::function<void(physics::Collider&)> onEnter, onStay, onExit;

private:
    void note(const char* what, physics::Collider& c,
              const std::function<void(physics::Collider&)>& then) {
        notes_.push_back(object().name() + " " + what + " " + c.object().name());
        if (then) then(c);
    }
    Notes& notes_;
};

inline Notes take(Notes& n) {
    Notes out;
    out.swap(n);
    return out;
}

} // namespace physicstest
