// An on/off switch: a tap flips it and its on-changed actions get the new state. Its graphic
// (a check mark) shows while it is on.
#pragma once

#include "Control.h"
#include "UiActionList.h"

namespace eng {

class Toggle : public Control {
public:
    explicit Toggle(bool isOn = true) : isOn_(isOn) {}

    bool isOn() const { return isOn_; }
    // Notifies the on-changed actions when the state really changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    UiActionList& onValueChanged() { return onValueChanged_; }

    Graphic* graphic() const { return graphic_.get(); }
    void setGraphic(Graphic* g);

    PointerKinds pointerKinds() const override { return Control::pointerKinds() | Click; }
    void onPointerClick(const PointerEvent& e) override;

private:
    void showState();

    UiActionList onValueChanged_;
    Handle<Graphic> graphic_;
    bool isOn_;
};

} // namespace eng
