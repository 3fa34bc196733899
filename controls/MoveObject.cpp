// The stick-pushed body: see MoveObject.h.
#include "MoveObject.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "physics/Rigidbody.h"

void MoveObject::Move(eng::Vec2 axis) {
    auto* body = object().get<physics::Rigidbody>();
    if (!body) {
        // The stick can report repeatedly, so the missing body is logged once per component.
        if (!warnedNoBody_) {
            world().log().error("MoveObject: no rigid body on " + object().name());
            warnedNoBody_ = true;
        }
        return;
    }
    // At a frame time of 0.02 s, k is 20, so axis (0.5, 1) pushes with (10, 0, 20).
    const float k = world().time().deltaTime * kForcePerUnit;
    body->addForce(eng::Vec3(axis.x, 0.f, axis.y) * k, physics::Rigidbody::ForceMode::Force);
}

bool MoveObject::callAxisOp(std::string_view op, eng::Vec2 axis) {
    if (op != "Move") return false;
    Move(axis);
    return true;
}
