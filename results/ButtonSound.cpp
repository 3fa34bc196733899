#include "ButtonSound.h"

#include "AudioManager.h"

#include "engine/World.h"

void ButtonSound::onPointerDown(const eng::PointerEvent&) {
    world().log().info("ButtonSound");
    if (AudioManager* am = AudioManager::instance.get()) am->PlaySound(sound);
}
