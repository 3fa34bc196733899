// Entrance of a panel's elements, the decelerating recipe: shorter slides, the left list
// carrying on the top list's stagger, and grown elements that overshoot. Same lists as
// Trackstweener; replayed every time the panel is shown.
#pragma once

#include "EntranceSteps.h"

#include "engine/Behaviour.h"

class Trackstweener1 : public eng::Behaviour, public results::entrance::Lists {
public:
    void onEnable() override;

private:
    int val = 500;
};
