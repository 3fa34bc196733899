#include "BackKey.h"

#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/World.h"

namespace scenes {

BackKey& BackKey::advertFirst() {
    return then("FullScreen", "FullScreen/CloseAd");
}

void BackKey::update() {
    if (world().input().getButtonDown(kInput)) press();
}

void BackKey::press() {
    eng::World& w = world();
    for (const Step& s : steps) {
        const eng::Object* when = w.find(s.when);
        if (!when || !when->activeInHierarchy()) continue;
        if (s.press.empty()) return;
        eng::Object* target = w.find(s.press);
        eng::Button* b = target ? target->get<eng::Button>() : nullptr;
        // A control that is hidden or not taking presses yet (a countdown, an entrance) takes
        // no Back either; Back waits for it rather than reaching what is beneath.
        if (b && target->activeInHierarchy() && b->isInteractable()) b->onClick().invoke(*b);
        return;
    }
}

} // namespace scenes
