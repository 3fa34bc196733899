// A behaviour: game logic attached to a scene object, run by the world in four steps (wake,
// start, per-frame, physics) plus activation notices, trigger notices and by-name operations.
#pragma once

#include "Component.h"
#include "Object.h"
#include "Routine.h"
#include "Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace physics {
class Collider; // trigger callbacks name the physics room's collider; the engine never uses one
} // namespace physics

namespace eng {

using RoutineId = unsigned long long;

class Behaviour : public Component {
public:
    // --- steps the world calls (defaults do nothing) ---
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(physics::Collider& /*other*/) {}
    virtual void onTriggerStay(physics::Collider& /*other*/) {}
    virtual void onTriggerExit(physics::Collider& /*other*/) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;
    bool woken() const { return woken_; }
    bool started() const { return started_; }
    // Lower orders get their physics and per-frame steps first; 0 by default. Input
    // writers run before the behaviours that read what they wrote in the same frame.
    int updateOrder() const { return extra_ ? extra_->updateOrder : 0; }

    // --- by-name operations: what delayed calls, messages and interface controls call ---
    bool hasOp(std::string_view name) const;
    // Calls the named operation; false (and nothing happens) when this behaviour has none.
    bool call(std::string_view name, const Value& arg = {});

    // --- delayed calls of this behaviour's own operations, in scaled seconds ---
    void invoke(std::string_view op, float delaySeconds);
    void cancelInvoke(std::string_view op = {});
    bool isInvoking(std::string_view op = {}) const;

    // --- resumable routines; they end with this behaviour's object ---
    RoutineId startRoutine(Routine r);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

protected:
    Behaviour() = default;
    // Set in the constructor, before the behaviour first runs.
    void setUpdateOrder(int order);

    template <class C>
    void op(std::string name, void (C::*fn)()) {
        addOp(std::move(name), [this, fn](const Value&) { (static_cast<C*>(this)->*fn)(); });
    }
    template <class C, class A>
    void op(std::string name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        addOp(std::move(name),
              [this, fn](const Value& v) { (static_cast<C*>(this)->*fn)(valueAs<Arg>(v)); });
    }
    // Operations returning a routine start it when called by name.
    template <class C, class... A>
    void routineOp(std::string name, Routine (C::*fn)(A...)) {
        addOp(std::move(name), [this, fn](const Value& v) {
            if constexpr (sizeof...(A) == 0)
                startRoutine((static_cast<C*>(this)->*fn)());
            else
                startRoutine((static_cast<C*>(this)->*fn)(valueAs<std::remove_cvref_t<A>>(v)...));
        });
    }

private:
    friend class World;
    friend class SceneDirector;
    void onHierarchyActiveChanged(bool active) override;
    void refreshRunning();

    struct Op {
        std::string name;
        std::function<void(const Value&)> fn;
    };
    void addOp(std::string name, std::function<void(const Value&)> fn);
    // Kept out of line: most behaviours have few operations and the per-frame pass should
    // not wade through them.
    struct Extra {
        std::vector<Op> ops;
        int updateOrder = 0;
    };
    std::unique_ptr<Extra> extra_;
};

} // namespace eng
