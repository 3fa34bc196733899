#include "ButtonShortcut.h"

#include "engine/Input.h"
#include "engine/World.h"

namespace scenes {

void ButtonShortcut::awake() {
    if (!button) button = eng::Handle<eng::Button>(object().get<eng::Button>());
}

void ButtonShortcut::update() {
    if (input.empty() || !world().input().getButtonDown(input)) return;
    eng::Button* b = button.get();
    // A hidden or switched-off control takes no key either.
    if (!b || !b->object().activeInHierarchy() || !b->isInteractable()) return;
    b->onClick().invoke(*b);
}

} // namespace scenes
