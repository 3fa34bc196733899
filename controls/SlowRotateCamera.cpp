// The swinging camera: see SlowRotateCamera.h.
#include "SlowRotateCamera.h"

#include "engine/Object.h"
#include "engine/Tweens.h"
#include "engine/World.h"

void SlowRotateCamera::start() {
    // The starting x and z go back into the target unchanged, so only the angle about y differs
    // between the ends.
    const eng::Vec3 e = object().localEulerAngles();
    world()
        .tweens()
        .rotateTo(object(), eng::Vec3(e.x, RotateValue, e.z), kSwingSeconds)
        .ease(eng::Ease::Linear)
        .loop(eng::Loop::PingPong);
}
