// An axis-aligned rectangle in interface units or pixels: layout rects of interface elements,
// their bounds on the canvas and on the screen.
#pragma once

#include "Math.h"

namespace eng {

struct Rect {
    Vec2 min{0};
    Vec2 max{0};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Edges included, so a point on the border of two elements hits the one on top.
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace eng
