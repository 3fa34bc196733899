// A countdown shown as minutes and seconds in a text of the mission interface. It lies idle
// until something starts it with a number of seconds, then counts down in scaled time,
// refreshes its text five times a second and stops at zero. Running out stops the countdown
// and nothing else: the timer tells no other part of the game.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <string>

namespace eng {
class Label;
}

class Timer : public eng::Behaviour {
public:
    Timer();

    float timeLeft = 0.f;
    bool stop = true; // idle, or run out
    eng::Handle<eng::Label> text;

    // Starts the countdown from `from` seconds. Each call starts a further refresh routine,
    // so a restart while an earlier one still runs leaves two writing the same text.
    void startTimer(float from);

    void start() override {}
    void update() override;

    // "{0:0}:{1:00}" of whole minutes and seconds, each rounded half away from zero.
    static std::string format(float minutes, float seconds);

private:
    float minutes = 0.f;
    float seconds = 0.f;

    eng::Routine display();
};
