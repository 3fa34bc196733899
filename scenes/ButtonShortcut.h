// Lets a named input press an on-screen button: on the desktop a key or mouse button reaches
// the very control a finger would, through the same on-click actions and the same
// interactable rule.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Button.h"

#include <string>

namespace scenes {

class ButtonShortcut : public eng::Behaviour {
public:
    // The named button of the bindings table that presses it ("Fire", "Pause").
    std::string input;
    // The button pressed; by default the one on this object.
    eng::Handle<eng::Button> button;

    explicit ButtonShortcut(std::string inputName = {}) : input(std::move(inputName)) {}

    void awake() override;
    void update() override;
};

} // namespace scenes
