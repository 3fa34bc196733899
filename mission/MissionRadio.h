// The radio of a mission scene: one typed dialogue per mission of the theme, each with that
// mission's lines. When the play view first shows (the holder's start step), it switches on the
// dialogue of the mission the controller plays, whose typing then starts; the others stay off.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"

#include <vector>

class MissionRadio : public eng::Behaviour {
public:
    // Index mission - 1; an empty entry or a mission past the list leaves the radio quiet.
    std::vector<eng::Handle<eng::Object>> Dialogues;

    void start() override;

    // The dialogue switched on, or nullptr.
    eng::Object* playing() const { return playing_.get(); }

private:
    eng::Handle<eng::Object> playing_;
};
