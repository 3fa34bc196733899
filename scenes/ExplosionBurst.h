// The visible side of a bomber going off: switched on, the object throws out a white flash,
// a ball of fire that swells and cools and lights the street round it, smoke that rises and
// thins, sparks and dark debris that arc down under gravity, with the explosion sound and a
// jolt of the player's view that weakens with distance. What `blownAway` names (the bomber's
// figure) is gone in the flash. It plays once per switch-on; the scene (or the bomber's removal)
// disposes of it.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <vector>

namespace eng {
class ParticleSystem;
}

namespace scenes {

class ExplosionBurst : public eng::Behaviour {
public:
    float duration = 2.2f;   // seconds of scaled time until the last of it has faded
    float radius = 1.7f;     // of the fire ball at its fullest, metres
    float shakeReach = 40.f; // metres from the blast at which the view stops shaking
    float lightRange = 18.f; // metres its light reaches
    float lightIntensity = 3.f;
    float lightSeconds = 0.9f; // until its light is out
    std::vector<eng::Handle<eng::Object>> blownAway;

    void onEnable() override;
    void update() override;

    bool playing() const { return playing_; }
    float elapsed() const { return elapsed_; }
    // The particle systems of the blast: flash, fire, smoke, sparks, debris (built at the
    // first switch-on).
    std::vector<eng::ParticleSystem*> systems() const;

private:
    void build();
    void lightUp(float share);

    std::vector<eng::Handle<eng::ParticleSystem>> systems_;
    float elapsed_ = 0.f;
    bool playing_ = false;
    float light_ = 0.f; // the intensity this blast last gave the scene's point light
};

} // namespace scenes
