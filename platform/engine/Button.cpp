/*
 * Checks interactability when the click arrives, so disabling mid-press suppresses the actions.
 */
#include "Button.h"

namespace eng {

void Button::onPointerClick(const PointerEvent&) {
    if (!isInteractable()) return;
    onClick_.invoke(*this);
}

} // namespace eng
