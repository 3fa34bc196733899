// Scene-wide look: sun light, ambient light, fog, sky color and the quality switch. The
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
};

} // namespace eng
