// Conversions between the engine's GLM types and Bullet's, and the pose of a world matrix.
// Internal to the physics library.
#pragma once

#include "engine/Math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace physics::bt {

inline btVector3 vec(eng::Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline eng::Vec3 vec(const btVector3& v) {
    return eng::Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion quat(eng::Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline eng::Quat quat(const btQuaternion& q) {
    return eng::Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform transform(eng::Vec3 p, eng::Quat q) {
    return btTransform(quat(q), vec(p));
}

// Position, rotation and scale of a world matrix made of translations, rotations and scales.
struct Pose {
    eng::Vec3 position;
    eng::Quat rotation;
    eng::Vec3 scale;
};

inline Pose pose(const eng::Mat4& m) {
    eng::Vec3 c0(m[0]), c1(m[1]), c2(m[2]);
    eng::Vec3 s(glm::length(c0), glm::length(c1), glm::length(c2));
    glm::mat3 r(s.x > 0 ? c0 / s.x : eng::Vec3(1, 0, 0), s.y > 0 ? c1 / s.y : eng::Vec3(0, 1, 0),
                s.z > 0 ? c2 / s.z : eng::Vec3(0, 0, 1));
    return {eng::Vec3(m[3]), glm::normalize(glm::quat_cast(r)), s};
}

inline bool sameScale(eng::Vec3 a, eng::Vec3 b) {
    eng::Vec3 d = glm::abs(a - b);
    return d.x < 1e-5f && d.y < 1e-5f && d.z < 1e-5f;
}

} // namespace physics::bt
