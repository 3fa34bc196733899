// Put on a text label: types the label's text out letter by letter from the moment the label
// first starts, one letter per frame plus 0.03 s of game time. `ShowAll` ends the typing at
// once with the whole text on the label, for a reader who taps to skip ahead.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Routine.h"

#include <string>

class autotypetext : public eng::Behaviour {
    std::string message;

public:
    autotypetext();

    void start() override;

    // Stops the typing and shows the whole text; nothing once the text is complete.
    void ShowAll();
    // True from the start step until the last letter is on the label.
    bool typing() const { return typing_; }

private:
    eng::Routine type();
    eng::RoutineId routine_ = 0;
    bool typing_ = false;
};
