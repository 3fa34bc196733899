// One entry of a widget's on-click or on-changed list: either a behaviour's public by-name
// operation (with a fixed argument, or the event's own value when none is fixed), or a plain
// function. Handles keep the entry safe when its target is destroyed first.
#pragma once

#include "Behaviour.h"
#include "Handle.h"
#include "Value.h"

#include <functional>
#include <string>

namespace eng {

struct UiAction {
    Handle<Behaviour> target;
    std::string op;
    Value argument; // std::monostate: pass the event's value (a slider's float, a toggle's bool)
    std::function<void(const Value&)> fn;
};

} // namespace eng
