// Base of everything the interface draws on an element (images and labels): color with
// alpha, whether it is drawn at all, and whether pointers can hit it. Fades drive its alpha.
// One graphic per object.
#pragma once

#include "Fadable.h"
#include "Math.h"
#include "UiComponent.h"

#include <algorithm>

namespace eng {

struct UiDrawItem;

class Graphic : public UiComponent, public Fadable {
public:
    Role uiRole() const override { return Role::Graphic; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // Opacity alone; the color's other channels stay.
    float alpha() const override { return color_.a; }
    void setAlpha(float a) override { color_.a = a >= 0.f ? std::min(a, 1.f) : 0.f; }

    // A graphic that is not a raycast target is drawn but lets pointers through.
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    // A disabled graphic is neither drawn nor hit; its object stays active.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    // Multiplied into the color when drawn: how a button shows pressed or disabled without
    // changing the color the scene gave it.
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }

    // Writes what is particular to this kind of graphic into a draw item.
    virtual void describe(UiDrawItem& item) const = 0;

protected:
    Graphic() = default;
    explicit Graphic(Color c) : color_(c) {}

private:
    Color color_{1, 1, 1, 1};
    Color tint_{1, 1, 1, 1};
    bool raycastTarget_ = true;
    bool enabled_ = true;
};

} // namespace eng
