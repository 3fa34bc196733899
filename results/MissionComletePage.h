// A result page's arrival: its two titles drop in from above and rise from below, and its two
// arrows follow from the sides, once when the page starts.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"

class MissionComletePage : public eng::Behaviour {
public:
    eng::Handle<eng::Object> Title1;
    eng::Handle<eng::Object> Title2;
    eng::Handle<eng::Object> Arrow1;
    eng::Handle<eng::Object> Arrow2;

    void start() override;
};
