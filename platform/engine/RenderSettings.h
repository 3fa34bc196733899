// Scene-wide look: sun light, ambient light, fog, sky color, a short point light and the
// quality switch. The
// renderer reads it every frame; scenes and the settings panel write it.
#pragma once

#include "Math.h"

namespace eng {

struct RenderSettings {
    Vec3 sunDirection = glm::normalize(Vec3(-0.4f, -1.f, 0.3f)); // direction the light travels
    Color sunColor{1.f, 0.96f, 0.88f, 1.f};
    float sunIntensity = 1.f;
    Color ambient{0.38f, 0.40f, 0.46f, 1.f};
    Color sky{0.55f, 0.70f, 0.88f, 1.f};
    bool fog = true;
    Color fogColor{0.62f, 0.70f, 0.80f, 1.f};
    float fogStart = 40.f;
    float fogEnd = 160.f;
    bool highQuality = true; // low: no shadows, shorter fog, lower resolution scale
    // How much color the 3-D view loses, 0 none .. 1 grey (a player near death sees the world
    // drain of it). The interface keeps its colors.
    float desaturation = 0.f;

    // One short light of the moment (a muzzle flash, a blast) that lights what is near it,
    // falling to nothing at `range` metres; off while its intensity is 0.
    struct PointLight {
        Vec3 position{0};
        Color color{1.f, 0.75f, 0.4f, 1.f};
        float range = 6.f;
        float intensity = 0.f;
    };
    PointLight pointLight;
};

} // namespace eng
