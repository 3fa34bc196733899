// A camera on a scene object: it looks along its object's forward (+z) with +y up. Of all
// enabled cameras on active objects, the one with the highest depth renders (on a tie, the
// one found last in scene order, so a camera brought in later takes over). Field of view is
// vertical, in degrees, and may change every frame (zoom).
#pragma once

#include "Component.h"
#include "Math.h"
#include "Object.h"
#include "World.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

class Camera : public Component {
public:
    enum class Clear { Sky, SolidColor };

    float fieldOfView = 60.f;
    float nearClip = 0.1f;
    float farClip = 500.f;
    float depth = 0.f;
    bool enabled = true;
    Clear clear = Clear::Sky;
    Color background{0.f, 0.f, 0.f, 1.f}; // used with Clear::SolidColor

    Camera() = default;
    explicit Camera(float fov, float depthOrder = 0.f) : fieldOfView(fov), depth(depthOrder) {}

    bool rendersNow() const {
        return enabled && ownerOrNull() && ownerOrNull()->activeInHierarchy();
    }

    // Perspective for a left-handed view space (+z into the screen), depth -1..1.
    Mat4 projectionMatrix(float aspect) const {
        // Fields that make no view (not numbers, zero or negative sizes) fall back to the
        // defaults, so a broken camera still gives a finite projection.
        float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.f, 179.f) : 60.f;
        float n = std::isfinite(nearClip) ? std::max(nearClip, 1e-4f) : 0.1f;
        float f = std::isfinite(farClip) ? std::max(farClip, n * 1.001f) : std::max(500.f, n * 2);
        float a = std::isfinite(aspect) && aspect > 0 ? aspect : 1.f;
        return glm::perspectiveLH_NO(glm::radians(fov), a, n, f);
    }
    // World to view: the inverse of the object's position and rotation (scale ignored).
    Mat4 viewMatrix() const {
        const Object& o = object();
        Mat4 pose = glm::translate(Mat4(1), o.position()) * glm::mat4_cast(o.rotation());
        return glm::inverse(pose);
    }

    // The camera that renders now, or nullptr. Read from the world's camera list, so it is
    // cheap enough for every frame of every behaviour that asks.
    static Camera* current(const World& world) {
        Camera* best = nullptr;
        for (Camera* c : world.cameras())
            if (c->rendersNow() && (!best || c->depth > best->depth ||
                                    (c->depth == best->depth && laterInScene(world, *c, *best))))
                best = c;
        return best;
    }

private:
    // True when a comes after b in scene order (on one object, the one added later).
    static bool laterInScene(const World& world, const Camera& a, const Camera& b) {
        if (&a.object() == &b.object()) return true; // the list keeps the order they were added
        return world.inSceneOrder(b.object(), a.object());
    }
};

} // namespace eng
