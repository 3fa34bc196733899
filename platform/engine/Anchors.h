// Where an interface element hangs in its parent's rect: a point (min == max) it keeps its
// offset from, or a span (min != max) it stretches over. Fractions of the parent, 0..1 from
// the bottom-left corner.
#pragma once

#include "Math.h"

namespace eng {

struct Anchors {
    Vec2 min{0.5f};
    Vec2 max{0.5f};

    static Anchors at(Vec2 p) { return {p, p}; }
    static Anchors span(Vec2 min, Vec2 max) { return {min, max}; }
    static Anchors center() { return at({0.5f, 0.5f}); }
    static Anchors left() { return at({0.f, 0.5f}); }
    static Anchors right() { return at({1.f, 0.5f}); }
    static Anchors top() { return at({0.5f, 1.f}); }
    static Anchors bottom() { return at({0.5f, 0.f}); }
    static Anchors topLeft() { return at({0.f, 1.f}); }
    static Anchors topRight() { return at({1.f, 1.f}); }
    static Anchors bottomLeft() { return at({0.f, 0.f}); }
    static Anchors bottomRight() { return at({1.f, 0.f}); }
    static Anchors stretch() { return {{0.f, 0.f}, {1.f, 1.f}}; }
    // Full width at the top or bottom edge; full height at the left or right edge.
    static Anchors topStrip() { return {{0.f, 1.f}, {1.f, 1.f}}; }
    static Anchors bottomStrip() { return {{0.f, 0.f}, {1.f, 0.f}}; }
    static Anchors leftStrip() { return {{0.f, 0.f}, {0.f, 1.f}}; }
    static Anchors rightStrip() { return {{1.f, 0.f}, {1.f, 1.f}}; }

    bool stretched() const { return min != max; }
    friend bool operator==(const Anchors&, const Anchors&) = default;
};

} // namespace eng
