// The one table of the game's named buttons and axes and the keyboard, mouse and game
// controller inputs that drive them on the desktop. On a touch screen these stay idle: the
// on-screen controls call the behaviours' operations directly. Axes mix raw deltas as they
// come: "Look X" is mouse pixels plus stick deflection, and the reader scales it.
#pragma once

#include "engine/Input.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scenes {

// Every named button and axis with its binding, in a stable order.
const std::vector<std::pair<std::string, eng::Binding>>& inputBindings();

// Installs the whole table into the input state.
void bindInputs(eng::Input& input);

// The binding of a named input, or nullptr if the table has no such name.
const eng::Binding* findBinding(std::string_view name);

} // namespace scenes
