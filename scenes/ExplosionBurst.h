// The visible side of a bomber going off: switched on, the object throws out a few glowing
// balls of fire that swell and fade over about a second and a half, with the explosion sound.
// It plays once per switch-on; the scene (or the bomber's removal) disposes of it.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <vector>

namespace eng {
class MeshRenderer;
}

namespace scenes {

class ExplosionBurst : public eng::Behaviour {
public:
    float duration = 2.2f; // seconds of scaled time until the last ball has faded
    float radius = 1.7f;   // size of the largest ball at its fullest

    void onEnable() override;
    void update() override;

    bool playing() const { return playing_; }
    float elapsed() const { return elapsed_; }

private:
    struct Ball {
        eng::Handle<eng::MeshRenderer> renderer;
        eng::Vec3 drift; // where the ball heads, metres over the burst
        float delay;     // seconds before it appears
        float size;      // fraction of `radius`
        bool smoke;
    };
    void build();

    std::vector<Ball> balls_;
    float elapsed_ = 0.f;
    bool playing_ = false;
};

} // namespace scenes
