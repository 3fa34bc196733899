// Opacity and interactivity for a whole subtree of the interface: a panel that fades as one,
// or a page whose controls are switched off together without touching each of them.
#pragma once

#include "Fadable.h"
#include "UiComponent.h"

#include <algorithm>

namespace eng {

class CanvasGroup : public UiComponent, public Fadable {
public:
    Role uiRole() const override { return Role::Group; }
    float alpha() const override { return alpha_; }
    void setAlpha(float a) override { alpha_ = a >= 0.f ? std::min(a, 1.f) : 0.f; }
    // Controls below a non-interactable group take no clicks or changes.
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // When false the subtree lets pointers through to whatever is beneath it.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

private:
    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

} // namespace eng
