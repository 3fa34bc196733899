// The system's Back (Android's Back button, Escape on a desktop) on one screen: an ordered list
// of what it does there. Each step names an object and the button Back presses while that
// object is up; the first step whose object is active wins, and a step without a button only
// keeps Back from reaching what lies beneath (a loading page, an ending that plays out). So
// the topmost panel closes first, a mission pauses or resumes, and a page goes back one page;
// a screen that runs out of steps ignores Back rather than letting the system end the game.
// Objects are looked up by path when Back is pressed (World::find), so a step can name what
// outlives the screen, as the adverts' full-screen page does.
#pragma once

#include "engine/Behaviour.h"

#include <string>
#include <vector>

namespace scenes {

class BackKey : public eng::Behaviour {
public:
    struct Step {
        std::string when;  // path of the object that must be active
        std::string press; // path of the button pressed; empty: Back does nothing
    };
    std::vector<Step> steps;
    // The named button of the bindings table that is Back.
    static constexpr const char* kInput = "Cancel";

    BackKey& then(std::string when, std::string press = {}) {
        steps.push_back({std::move(when), std::move(press)});
        return *this;
    }
    // The steps every screen starts with: an advert over the screen closes (when it may) and
    // takes Back for itself.
    BackKey& advertFirst();

    void update() override;
    // What one Back press does now; also what update() calls.
    void press();
};

} // namespace scenes
