// Touch-drag look: turns the view by dragging a finger on the right half of the screen. It
// turns nothing itself; it writes the input bridge's look axes, which the character kit
// applies as each frame's view turn. The drag acts like a stick without a fixed centre: on
// every move the look rate is ten times the finger's distance (in screen fractions) from an
// anchor that trails behind it, limited to 4 either way; a resting finger keeps the last
// rate, and lifting it clears the rate.
//
// A touch belongs to the control it starts on: only a touch that begins on free screen on the
// right half (or on one of the lookThrough controls) drives the look, for its whole life;
// one that begins on a button, the stick or the zoom slider never does, wherever it goes.
// The anchor trails as 4 x dt at 60 frames a second and by the same share per second at any
// other frame rate (see trailFactor), so the same drag turns the same angle at 30 or 120.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"

#include <vector>

class InputControl;

class TouchDragControll : public eng::Behaviour {
public:
    TouchDragControll();
    void start() override;
    void update() override;

    // For tests and the heads-up display: whether a finger drags the view.
    bool dragging() const { return Dragging; }

    // Controls whose touches look as well as press: the right thumb's fire button, so a thumb
    // that holds FIRE can aim the burst by sliding.
    std::vector<eng::Handle<eng::Object>> lookThrough;

private:
    float offsetX = 0;
    float offsetY = 0;
    eng::Vec2 TouchPos{0};
    bool Dragging = false;
    float X1 = 0;
    float Y1 = 0;
    float X2 = 0;
    float Y2 = 0;
    eng::Handle<InputControl> InputControlComponent;
    // The look rates this behaviour wrote last. The bridge reads the touchpad into the same
    // axes every frame before this runs, so while a finger drags they are written again
    // at the end of each frame: a resting finger keeps the view turning at its rate.
    float writtenX_ = 0;
    float writtenY_ = 0;
    void writeLook(InputControl& bridge, float x, float y);
    // Whether a touch that begins at this pixel drives the look.
    bool startsLook(eng::Vec2 screenPx);
    // Fingers that drive the look, by id, until they lift.
    std::vector<int> fingers_;
    bool warnedNoBridge_ = false;
    bool warnedBadTouch_ = false;
};
