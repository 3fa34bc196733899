// A button: runs its on-click actions when tapped (down and up on it), unless disabled.
#pragma once

#include "Control.h"
#include "UiActionList.h"

namespace eng {

class Button : public Control {
public:
    UiActionList& onClick() { return onClick_; }
    const UiActionList& onClick() const { return onClick_; }

    PointerKinds pointerKinds() const override { return Control::pointerKinds() | Click; }
    void onPointerClick(const PointerEvent& e) override;

private:
    UiActionList onClick_;
};

} // namespace eng
