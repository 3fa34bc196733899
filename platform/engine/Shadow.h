// A drop shadow under the graphic of the same object, drawn offset by a distance in canvas
// units. It can be switched off and on, for example to mark the chosen one of a row of tabs.
#pragma once

#include "Math.h"
#include "UiComponent.h"

namespace eng {

class Shadow : public UiComponent {
public:
    Role uiRole() const override { return Role::Shadow; }
    Shadow() = default;
    Shadow(Color c, Vec2 distance) : color_(c), distance_(distance) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // The shadow's alpha is multiplied by its graphic's final alpha, so it fades with it.
    Color effectColor() const { return color_; }
    void setEffectColor(Color c) { color_ = c; }
    Vec2 effectDistance() const { return distance_; }
    void setEffectDistance(Vec2 d) { distance_ = d; }

private:
    Color color_{0, 0, 0, 0.5f};
    Vec2 distance_{2, -2};
    bool enabled_ = true;
};

} // namespace eng
