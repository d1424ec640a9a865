#include "engine/core/math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quaternion QuaternionFromEuler(const Vector3& degrees) {
  // The axes are unit already; animation calls this for every keyed bone every frame.
  return glm::angleAxis(degrees.y * kDegToRad, Vector3(0, 1, 0)) *
         glm::angleAxis(degrees.x * kDegToRad, Vector3(1, 0, 0)) *
         glm::angleAxis(degrees.z * kDegToRad, Vector3(0, 0, 1));
}

Quaternion EulerTurns::Of(const Vector3& degrees) {
  // In QuaternionFromEuler's order (y, x, z), each turn made as it makes it.
  static constexpr int kAxis[3] = {1, 0, 2};
  for (int i = 0; i < 3; ++i) {
    const float angle = degrees[kAxis[i]];
    // std::bit_cast is not in the browser build's standard library.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &angle, sizeof bits);
    if (known && bits == angleBits[i])
      continue;
    Vector3 axis(0, 0, 0);
    axis[kAxis[i]] = 1;
    turn[i] = glm::angleAxis(angle * kDegToRad, axis);
    angleBits[i] = bits;
  }
  known = true;
  return turn[0] * turn[1] * turn[2];
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime) {
  if (deltaTime <= 0)
    return current;
  smoothTime = std::max(smoothTime, 1e-4f);
  const float omega = 2.0f / smoothTime;
  // A close fit of exp(-omega * dt) that stays stable for any step length.
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 change = current - target;
  const Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;
  // Never past the target: a spring that would cross it stops on it.
  if (glm::dot(target - current, output - target) > 0) {
    output = target;
    velocity = Vector3(0);
  }
  return output;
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
