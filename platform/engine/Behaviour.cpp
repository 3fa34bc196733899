/*
 * Keeps a behaviour's enabled and running state in step with its world, and looks up its
 * operations by name. Changes in enabling or in the object's activity are passed to the world,
 * which holds the wider response. Delayed calls and routines are handed to the world's scheduler
 * with this behaviour as their owner.
 */
#include "Behaviour.h"

#include "Scheduler.h"
#include "World.h"

namespace eng {

void Behaviour::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Under an inactive object only the flag changes; the world is told later, through
    // onHierarchyActiveChanged.
    if (attached() && object().activeInHierarchy())
        object().world().behaviourActivityChanged(*this, e);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && attached() && ownerOrNull()->activeInHierarchy();
}

void Behaviour::onHierarchyActiveChanged(bool active) {
    if (!enabled_) return;
    object().world().behaviourActivityChanged(*this, active);
}

void Behaviour::refreshRunning() {
    // Running needs all of these at once, so this must be called again after any of them changes;
    // the world hears only of real flips.
    bool now = !dead_ && woken_ && started_ && isActiveAndEnabled();
    if (now == running_) return;
    running_ = now;
    if (Object* o = ownerOrNull()) o->world().runningChanged(*this);
}

void Behaviour::addOp(std::string name, std::function<void(const Value&)> fn) {
    if (!extra_) extra_ = std::make_unique<Extra>();
    extra_->ops.push_back({std::move(name), std::move(fn)});
}

void Behaviour::setUpdateOrder(int order) {
    if (running_) return; // only before the behaviour first runs
    if (!extra_) extra_ = std::make_unique<Extra>();
    extra_->updateOrder = order;
}

bool Behaviour::hasOp(std::string_view name) const {
    if (extra_)
        for (auto& o : extra_->ops)
            if (o.name == name) return true;
    return false;
}

bool Behaviour::call(std::string_view name, const Value& arg) {
    if (extra_)
        for (auto& o : extra_->ops)
            if (o.name == name) {
                o.fn(arg);
                return true;
            }
    return false;
}

void Behaviour::invoke(std::string_view op, float delaySeconds) {
    World& w = world();
    // An unknown name is logged now, at the caller, and nothing is queued.
    if (!hasOp(op)) {
        w.log().error(object().name() + " " + typeName() + ": no operation '" + std::string(op) +
                      "' to call later");
        return;
    }
    // The due time is absolute: at time 12 a delay of 1.5 gives 13.5, and a negative delay gives
    // 12.
    w.scheduler().addCall(*this, std::string(op), w.time().time + std::max(0.f, delaySeconds));
}

void Behaviour::cancelInvoke(std::string_view op) {
    if (attached()) world().scheduler().cancelCalls(*this, op);
}

bool Behaviour::isInvoking(std::string_view op) const {
    return attached() && world().scheduler().hasCall(*this, op);
}

RoutineId Behaviour::startRoutine(Routine r) {
    // 0 tells the caller that no routine was started.
    if (!r.valid()) return 0;
    return world().scheduler().addRoutine(*this, std::move(r));
}

void Behaviour::stopRoutine(RoutineId id) {
    if (attached()) world().scheduler().stopRoutine(*this, id);
}

void Behaviour::stopAllRoutines() {
    if (attached()) world().scheduler().stopRoutines(*this);
}

} // namespace eng
