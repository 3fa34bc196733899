// A marker on a help panel of the mission interface: `right` tells that the control the panel
// explains sits on the right half of the screen. It has no steps of its own.
#pragma once

#include "engine/Behaviour.h"

class HelpDone : public eng::Behaviour {
public:
    bool right = false;
};
