#include "ButtonSound.h"

#include "engine/Control.h"
#include "engine/World.h"
#include "flow/GameAudio.h"

void ButtonSound::onPointerDown(const eng::PointerEvent&) {
    // A switched-off button does nothing, so it makes no sound either.
    if (const auto* control = object().get<eng::Control>(); control && !control->isInteractable())
        return;
    world().log().info("ButtonSound");
    if (auto* audio = world().service<flow::GameAudio>()) audio->PlaySound(sound);
}
