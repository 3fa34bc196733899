// The follow rig: see ArrowCam.h.
#include "ArrowCam.h"

#include "engine/Log.h"
#include "engine/World.h"

void ArrowCam::update() {
    eng::Object* followed = Player.get();
    if (!followed) {
        // A rig left without its object stays where it is; one line says why it stopped.
        if (!warnedNoPlayer_) {
            world().log().error("ArrowCam: no Player for " + object().name());
            warnedNoPlayer_ = true;
        }
        return;
    }
    object().setPosition(followed->position());
    object().setRotation(followed->rotation());
}
