// Keeps a camera that circles a subject out of walls: after the camera has been placed for the
// frame, a ray from the subject to the camera that meets a static collider (one without a
// rigid body) pulls the camera in to just short of it, so the view never starts inside solid
// scenery. Put it on the camera's object; it runs after ordinary behaviours.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"

#include <cstdint>

namespace kits {

class CameraWallGuard : public eng::Behaviour {
public:
    // Runs after the behaviours that place the camera in the same frame.
    static constexpr int kOrder = 500;

    CameraWallGuard();

    eng::Handle<eng::Object> subject; // what the camera looks at
    float margin = 0.2f;              // kept between the camera and the wall
    std::uint32_t mask = ~0u;         // layers that count as walls

    // Whether the last frame pulled the camera in.
    bool pulledIn() const { return pulled_; }

    void update() override;

private:
    bool pulled_ = false;
};

} // namespace kits
