// Rain round the viewer: an emitter over the head of whatever it follows (the briefing camera,
// then the player) throws thin streaks down through a box round the eye; each lives as long
// as it takes to fall to the ground. The streaks are particles of one system, drawn in one
// call; nothing of the rain is solid.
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

class Rainfall : public eng::Behaviour {
public:
    int drops = 160;     // streaks in the air at once
    float radius = 16.f; // half the side of the box round the viewer
    float height = 12.f; // where the streaks start, above the viewer's feet
    float fallSpeed = 14.f;
    float length = 0.5f; // of a streak, metres
    eng::Color color{0.75f, 0.8f, 0.9f, 0.5f};
    std::vector<eng::Handle<eng::Object>> follow;

    void awake() override;
    void update() override;

    eng::ParticleSystem* particles() const { return system_.get(); }

private:
    eng::Vec3 centre() const;
    eng::Handle<eng::ParticleSystem> system_;
};

} // namespace scenes
