// Conversions between the engine's GLM types and Bullet's, and the pose of a world matrix.
// Internal to the physics library.
#pragma once

#include "engine/Math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace eng::bt {

inline btVector3 vec(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 vec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion quat(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat quat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform transform(Vec3 p, Quat q) {
    return btTransform(quat(q), vec(p));
}

// Position, rotation and scale of a world matrix made of translations, rotations and scales.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

inline Pose pose(const Mat4& m) {
    Vec3 c0(m[0]), c1(m[1]), c2(m[2]);
    Vec3 s(glm::length(c0), glm::length(c1), glm::length(c2));
    glm::mat3 r(s.x > 0 ? c0 / s.x : Vec3(1, 0, 0), s.y > 0 ? c1 / s.y : Vec3(0, 1, 0),
                s.z > 0 ? c2 / s.z : Vec3(0, 0, 1));
    return {Vec3(m[3]), glm::normalize(glm::quat_cast(r)), s};
}

inline bool sameScale(Vec3 a, Vec3 b) {
    Vec3 d = glm::abs(a - b);
    return d.x < 1e-5f && d.y < 1e-5f && d.z < 1e-5f;
}

} // namespace eng::bt
