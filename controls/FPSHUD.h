// A diagnostic readout of the average frame rate: a text label refreshed at a fixed interval
// and colored by speed. One readout lives for the whole run: the first to wake keeps the slot
// and survives every scene change, any later one destroys its object. While hidden it neither
// measures nor writes to the log; its toggle key shows or hides it.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/InstanceSlot.h"
#include "engine/Math.h"

#include <string>

namespace eng {
class Label;
}

class FPSHUD : public eng::Behaviour {
public:
    float updateInterval = 0.5f; // scaled seconds of one averaging interval
    static eng::InstanceSlot<FPSHUD> instance;

    // Whether the readout shows and measures; a key press on the desktop hides and shows it.
    bool shown = true;
    // Whether each measured frame writes the time scale to the log. The game's own readout,
    // shown all the time, turns it off so the log stays readable.
    bool logTimeScale = true;
    std::string toggleKey = "f3"; // raw key name; empty: no key

    static constexpr float kGreenFrom = 30.f;
    static constexpr float kRedBelow = 10.f;
    static constexpr eng::Color kGreen{0.f, 1.f, 0.f, 1.f};
    static constexpr eng::Color kWhite{1.f, 1.f, 1.f, 1.f};
    static constexpr eng::Color kRed{1.f, 0.f, 0.f, 1.f};

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void setShown(bool on);

    // "{0:F2} FPS": two decimals, a blank and FPS.
    static std::string format(float fps);
    static eng::Color colorFor(float fps);

private:
    float accum = 0.f;
    int frames = 0;
    float timeleft = 0.f;
    eng::Handle<eng::Label> label_;

    eng::Label* findLabel() const;
    void restartInterval();
};
