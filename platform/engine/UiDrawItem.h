// One graphic as the renderer draws it this frame, in screen pixels (origin bottom-left, y
// up). Views point into the widgets: use the item at once, before the scene changes again.
#pragma once

#include "FillMethod.h"
#include "Math.h"
#include "Rect.h"
#include "TextAlignment.h"

#include <string_view>

namespace eng {

struct UiDrawItem {
    enum class Kind : unsigned char { Image, Label };
    Kind kind = Kind::Image;

    // The element's rect before its rotation and scale, placed at its pivot; `corners` are
    // the rect after them (bottom-left, bottom-right, top-right, top-left of the element):
    // corner = pivot + rotate(rotation) * (scale * (rectCorner - pivot)).
    Rect rect;
    Vec2 pivot{0};
    float rotation = 0; // degrees, counter-clockwise on screen
    Vec2 scale{1};
    Vec2 corners[4];

    Color color; // final: color, control tint and the alpha of enclosing canvas groups
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0}; // pixels

    // Image
    std::string_view picture; // generated texture by name; empty: a plain rectangle
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    bool rounded = false; // drawn as a panel with rounded corners rather than a flat quad

    // Label
    std::string_view text;
    float fontSize = 0; // pixels, before the element's scale
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    bool wrap = true; // break lines to fit the rect's width
};

} // namespace eng
