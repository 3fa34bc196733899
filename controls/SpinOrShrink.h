// The one tween that both z-axis spinners start: ten turns in fifty seconds, looped (an even
// 72 degrees per second), or a two-second shrink to nothing. Shared so the two directions
// cannot drift apart.
#pragma once

namespace eng {
class Object;
}

// direction: +1 or -1, the sign of the turns about the object's own z axis.
void spinOrShrink(eng::Object& obj, bool shrink, float direction);
