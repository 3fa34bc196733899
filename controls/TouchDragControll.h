// Touch-drag look: turns the view by dragging a finger on the right half of the screen. It
// turns nothing itself; it writes the input bridge's look axes, which the character kit
// applies as each frame's view turn. The drag acts like a stick without a fixed centre: on
// every move the look rate is ten times the finger's distance (in screen fractions) from an
// anchor that trails behind it, limited to 4 either way; a resting finger keeps the last
// rate, and lifting it clears the rate.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class InputControl;

class TouchDragControll : public eng::Behaviour {
public:
    TouchDragControll();
    void start() override;
    void update() override;

    // For tests and the heads-up display: whether a finger drags the view.
    bool dragging() const { return Dragging; }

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
    bool warnedNoBridge_ = false;
    bool warnedBadTouch_ = false;
};
