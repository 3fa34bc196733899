#include "Timer.h"

#include "engine/Label.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kRefreshSeconds = 0.2f;
}

Timer::Timer() {
    op("startTimer", &Timer::startTimer);
}

void Timer::startTimer(float from) {
    timeLeft = from;
    stop = false;
    // Count the frame in progress too, so the first refresh shows current values.
    update();
    // At time scale 0 the step above takes nothing off, and a countdown from nothing would
    // run on at zero until the game moved again.
    if (from <= 0.f) {
        stop = true;
        minutes = 0.f;
        seconds = 0.f;
    }
    startRoutine(display());
}

void Timer::update() {
    if (stop) return;
    timeLeft -= world().time().deltaTime;
    minutes = std::floor(timeLeft / 60.f);
    // The cap keeps 59.7 s within a minute from showing as 60.
    seconds = std::min(std::fmod(timeLeft, 60.f), 59.f);
    if (minutes < 0.f) {
        stop = true;
        minutes = 0.f;
        seconds = 0.f;
    }
}

std::string Timer::format(float m, float s) {
    const long mm = std::lround(m);
    const long ss = std::lround(s);
    std::string out = std::to_string(mm) + ":";
    if (ss >= 0 && ss < 10) out += '0';
    return out + std::to_string(ss);
}

eng::Routine Timer::display() {
    while (!stop) {
        text->setText(format(minutes, seconds));
        co_await eng::WaitSeconds{kRefreshSeconds};
    }
}
