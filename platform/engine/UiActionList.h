// The list of actions a widget runs when it is clicked or changed, in the order they were
// added. A target that is gone, or an operation it does not have, logs one error line naming
// the widget; an action that throws logs one line; the rest of the list still runs.
#pragma once

#include "UiAction.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Component;

class UiActionList {
public:
    void add(Handle<Behaviour> target, std::string op, Value argument = {});
    void add(Behaviour& target, std::string op, Value argument = {}) {
        add(Handle<Behaviour>(&target), std::move(op), std::move(argument));
    }
    void add(std::function<void()> fn);
    void add(std::function<void(const Value&)> fn);
    void clear() { actions_.clear(); }
    bool empty() const { return actions_.empty(); }
    std::size_t size() const { return actions_.size(); }
    const std::vector<UiAction>& actions() const { return actions_; }

    // Runs every action. `source` is the widget, named in log lines.
    void invoke(const Component& source, const Value& eventValue = {}) const;

private:
    std::vector<UiAction> actions_;
};

} // namespace eng
