// Frame time: scaled and unscaled clocks, the time scale and the fixed physics step.
#pragma once

namespace eng {

struct Time {
    float timeScale = 1.f;
    float fixedDeltaTime = 0.02f;
    float deltaTime = 0.f;         // scaled time of this frame
    float unscaledDeltaTime = 0.f; // real time of this frame
    double time = 0.0;             // scaled clock
    double unscaledTime = 0.0;     // real clock
    double fixedTime = 0.0;        // scaled clock of the last physics step
    long long frameCount = 0;
};

} // namespace eng
