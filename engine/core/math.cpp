#include "engine/core/math.h"

#include <cmath>

namespace engine {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quaternion QuaternionFromEuler(const Vector3& degrees) {
  return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
         AngleAxis(degrees.z, {0, 0, 1});
}

static float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0)
    d += 360.0f;
  return d;
}

Vector3 EulerFromQuaternion(const Quaternion& q) {
  // Inverse of Y * X * Z: read pitch from the rotated forward/up axes.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sinX = -m[2][1];
  float x, y, z;
  if (std::fabs(sinX) > 0.9999f) {
    x = std::copysign(90.0f, sinX);
    y = std::atan2(-m[0][2], m[0][0]) * kRadToDeg;
    z = 0;
  } else {
    x = std::asin(sinX) * kRadToDeg;
    y = std::atan2(m[2][0], m[2][2]) * kRadToDeg;
    z = std::atan2(m[0][1], m[1][1]) * kRadToDeg;
  }
  return {Wrap360(x), Wrap360(y), Wrap360(z)};
}

}  // namespace engine
