// Falling snow round the viewer: a few hundred small unlit flakes that drift down and sideways
// and, once they leave a box round whatever they follow, come back in at the other side. They
// follow the first active object of `follow` (the briefing camera, then the player), so the
// snow is round the eye whichever view is on. Nothing of it is solid.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <vector>

namespace scenes {

class Snowfall : public eng::Behaviour {
public:
    int flakes = 120;
    float radius = 18.f; // half the side of the box round the viewer
    float height = 12.f; // of the box, from the viewer's feet
    float fallSpeed = 1.2f;
    eng::Color color{1, 1, 1, 0.9f};
    std::vector<eng::Handle<eng::Object>> follow;

    void awake() override;
    void update() override;

    int flakeCount() const { return static_cast<int>(flakes_.size()); }

private:
    struct Flake {
        eng::Handle<eng::Object> object;
        eng::Vec3 offset; // from the centre of the box
        float sway;       // phase of its sideways drift
    };
    eng::Vec3 centre() const;

    std::vector<Flake> flakes_;
    std::size_t phase_ = 0; // which quarter of the flakes moves this frame
};

} // namespace scenes
