/*
 * Keeps entries that hold either a plain function or a named operation on a behaviour handle, and
 * runs them in order with the event's value. invoke needs a source that is still on an object,
 * because the log is reached through that object's world; without one it runs nothing.
 */
#include "UiActionList.h"

#include "World.h"

namespace eng {

void UiActionList::add(Handle<Behaviour> target, std::string op, Value argument) {
    actions_.push_back({std::move(target), std::move(op), std::move(argument), {}});
}

void UiActionList::add(std::function<void()> fn) {
    if (!fn) return;
    actions_.push_back({{}, {}, {}, [f = std::move(fn)](const Value&) { f(); }});
}

void UiActionList::add(std::function<void(const Value&)> fn) {
    if (!fn) return;
    actions_.push_back({{}, {}, {}, std::move(fn)});
}

void UiActionList::invoke(const Component& source, const Value& eventValue) const {
    Object* owner = source.ownerOrNull();
    if (!owner) return;
    World& world = owner->world();
    // Looks the owner up again for each message, since an earlier action may have destroyed the
    // object.
    auto who = [&] {
        Object* o = source.ownerOrNull();
        return (o ? o->path() : std::string("(destroyed object)")) + " " + source.typeName();
    };
    // A copy: an action may rewire this very list (a button that replaces its own action).
    const std::vector<UiAction> actions = actions_;
    for (const UiAction& a : actions) {
        if (a.fn) {
            try {
                a.fn(eventValue);
            } catch (const std::exception& e) {
                world.log().error(who() + ".action: " + e.what());
            } catch (...) {
                world.log().error(who() + ".action: unknown exception");
            }
            continue;
        }
        Behaviour* b = a.target.get();
        if (!b || !b->attached()) {
            world.log().error(who() + ": the target of '" + a.op + "' is gone");
            continue;
        }
        // With no fixed argument a slider's 0.5 is passed on; a fixed 3 would replace it.
        const Value& arg =
            std::holds_alternative<std::monostate>(a.argument) ? eventValue : a.argument;
        // Starts true so that a call that throws before assigning it is not also logged as a
        // missing operation.
        bool found = true;
        world.guarded(*b, a.op.c_str(), [&] { found = b->call(a.op, arg); });
        if (!found)
            world.log().error(who() + ": " + b->typeName() + " has no operation '" + a.op + "'");
    }
}

} // namespace eng
