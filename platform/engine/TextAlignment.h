// Where a label's text sits in its rect.
#pragma once

namespace eng {

enum class TextAlignment : unsigned char {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

} // namespace eng
