// A decoration that either spins about its own z axis the negative way, a steady 72 degrees
// per second for ever, or (ChangeSize) shrinks to nothing in two seconds without spinning.
// Both are tweens, so a frozen game holds them.
#pragma once

#include "engine/Behaviour.h"

class rotaoeanti : public eng::Behaviour {
public:
    bool ChangeSize = false; // false: spin; true: shrink away

    void start() override;
};
