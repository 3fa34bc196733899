// A camera that swings slowly about its vertical axis for ever: from the heading it starts at
// to RotateValue degrees and back, six seconds each way, at an even pace. Held while the time
// scale is 0. The angles sweep as plain numbers from the start heading read in 0..360, so a
// camera facing 350 told to swing to 10 goes the long way round (340 degrees); a target of 370
// gives the short swing.
#pragma once

#include "engine/Behaviour.h"

class SlowRotateCamera : public eng::Behaviour {
public:
    float RotateValue = 0; // target local angle about y, in degrees

    static constexpr float kSwingSeconds = 6.f;

    void start() override;
};
