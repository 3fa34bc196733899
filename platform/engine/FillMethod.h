// How an image shows only part of itself: a bar that fills across or up, or a ring that
// sweeps round (health bars, charge bars, the refill ring).
#pragma once

namespace eng {

enum class FillMethod : unsigned char { None, Horizontal, Vertical, Radial360 };

// The edge a horizontal (Left, Right) or vertical (Bottom, Top) fill grows from, or where a
// radial fill's sweep starts.
enum class FillOrigin : unsigned char { Bottom, Right, Top, Left };

} // namespace eng
