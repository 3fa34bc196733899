// Entrance of a panel's elements: five lists that slide in from above, the left, below and the
// right or grow from nothing, one after another, every time the panel is shown. The springy
// recipe, with long sideways slides.
#pragma once

#include "EntranceSteps.h"

#include "engine/Behaviour.h"

class Trackstweener : public eng::Behaviour, public results::entrance::Lists {
public:
    void onEnable() override;

private:
    int val = 800;
};
