/*
 * Flips its state on a click while interactable. Both setters store the state and refresh the
 * graphic first, so on-changed actions find them already up to date.
 */
#include "Toggle.h"

namespace eng {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    onValueChanged_.invoke(*this, Value(on));
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showState();
}

void Toggle::setGraphic(Graphic* g) {
    graphic_ = Handle<Graphic>(g);
    showState();
}

void Toggle::showState() {
    if (Graphic* g = graphic_.get()) g->setEnabled(isOn_);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (!isInteractable()) return;
    setIsOn(!isOn_);
}

} // namespace eng
