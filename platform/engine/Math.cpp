#include "Math.h"

#include <cmath>

namespace eng {

Quat quatFromEuler(Vec3 d) {
    Vec3 r = glm::radians(d);
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

static float wrap360(float deg) {
    float w = std::fmod(deg, 360.f);
    if (w < 0) w += 360.f;
    if (w >= 360.f) w -= 360.f;
    return w;
}

Vec3 eulerFromQuat(const Quat& q) {
    // Inverse of R = Ry * Rx * Rz.
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    // Column-major: m[col][row].
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

} // namespace eng
