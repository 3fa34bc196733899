// Falling snow round the viewer: a few hundred small unlit flakes that drift down and sideways
// and, once they leave a box round whatever they follow, come back in at the other side. They
// follow the first active object of `follow` (the briefing camera, then the player), so the
// snow is round the eye whichever view is on. Nothing of it is solid. The flakes are the
// particles of one particle system on the same object, drawn together in one call.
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

class Snowfall : public eng::Behaviour {
public:
    int flakes = 120;
    float radius = 18.f; // half the side of the box round the viewer
    float height = 12.f; // of the box, from the viewer's feet
    float fallSpeed = 1.2f;
    float flakeSize = 0.06f; // metres across
    eng::Color color{1, 1, 1, 0.9f};
    std::vector<eng::Handle<eng::Object>> follow;

    void awake() override;
    void update() override;

    int flakeCount() const { return static_cast<int>(flakes_.size()); }
    // The particles the flakes are drawn as.
    eng::ParticleSystem* particles() const { return system_.get(); }

private:
    struct Flake {
        eng::Vec3 offset; // from the centre of the box
        float sway;       // phase of its sideways drift
    };
    eng::Vec3 centre() const;

    std::vector<Flake> flakes_;
    eng::Handle<eng::ParticleSystem> system_;
};

} // namespace scenes
