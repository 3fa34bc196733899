// Put on a text label: types the label's text out letter by letter from the moment the label
// first starts, one letter per frame plus 0.03 s of game time.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Routine.h"

#include <string>

class autotypetext : public eng::Behaviour {
    std::string message;

public:
    void start() override;

private:
    eng::Routine type();
};
