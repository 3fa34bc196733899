// The steady spinner: see Rotate.h.
#include "Rotate.h"

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"

void Rotate::update() {
    const float degrees = Speed * world().time().deltaTime;
    if (degrees == 0.f) return;
    // Multiplying on the right turns about the object's own axis, not the parent's.
    eng::Object& o = object();
    o.setLocalRotation(o.localRotation() *
                       glm::angleAxis(glm::radians(degrees), eng::Vec3(0, 1, 0)));
}
