// Vector, rotation and color types shared by the whole engine (GLM underneath).
#pragma once

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// Rotation from Euler angles in degrees, applied z, then x, then y (yaw outermost), so that
// y is heading, x is pitch and z is roll, as a first-person camera expects.
Quat quatFromEuler(Vec3 degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation made by quatFromEuler.
Vec3 eulerFromQuat(const Quat& q);

} // namespace eng
