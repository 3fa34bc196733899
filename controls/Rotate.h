// Spins its object about its own up axis, through its own position, at Speed degrees per
// second of scaled time; a frozen game holds it.
#pragma once

#include "engine/Behaviour.h"

class Rotate : public eng::Behaviour {
public:
    float Speed = 1; // degrees per second

    void update() override;
};
