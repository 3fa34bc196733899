#include "Math.h"

#include <cmath>

namespace eng {

Quat quatFromEuler(Vec3 d) {
    // qy * qx * qz written out on the half angles: the three turns about single axes leave
    // most products zero, and an angle of exactly zero (common in poses) needs no sine or
    // cosine at all.
    const Vec3 h = glm::radians(d) * 0.5f;
    const float sx = h.x != 0.f ? std::sin(h.x) : 0.f, cx = h.x != 0.f ? std::cos(h.x) : 1.f;
    const float sy = h.y != 0.f ? std::sin(h.y) : 0.f, cy = h.y != 0.f ? std::cos(h.y) : 1.f;
    const float sz = h.z != 0.f ? std::sin(h.z) : 0.f, cz = h.z != 0.f ? std::cos(h.z) : 1.f;
    // qy * qx
    const float w1 = cy * cx, x1 = cy * sx, y1 = sy * cx, z1 = -(sy * sx);
    // (qy * qx) * qz
    return Quat(w1 * cz - z1 * sz, x1 * cz + y1 * sz, y1 * cz - x1 * sz, w1 * sz + z1 * cz);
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
