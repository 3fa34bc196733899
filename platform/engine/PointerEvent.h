// What a pointer handler is told about one pointer (the mouse, or one finger) at one event.
#pragma once

#include "Handle.h"
#include "Math.h"

namespace eng {

class Object;

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0};       // screen pixels, origin bottom-left, y up
    Vec2 canvasPosition{0}; // the same point in canvas units
    // Pixels moved since this pointer's previous event. The first drag event of a press
    // carries everything since the press, so the drag deltas add up to the whole movement.
    Vec2 delta{0};
    Vec2 canvasDelta{0};
    Vec2 pressPosition{0};  // screen pixels where the pointer went down
    Handle<Object> pressed; // the element the pointer went down on (empty for a hover)
    Handle<Object> hovered; // the element under the pointer at this event
    bool canceled = false;  // an up that is really a cancel: no click follows
};

} // namespace eng
