#pragma once
// The engine's vector types. The world is y-up; a turn by a positive angle about +y takes +x
// towards -z, as the game's kick and camera code expect.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  bool operator==(const Color&) const = default;
};

inline constexpr float kPi = 3.1415927f;
inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;

// Euler angles in degrees, applied z first, then x, then y (roll, pitch, yaw).
Quaternion QuaternionFromEuler(const Vector3& degrees);

// QuaternionFromEuler for a run of angles that mostly move about one or two axes (a bone's
// animation): each axis's turn is kept with its angle, and an axis whose angle is the same to the
// bit as the last call's is not turned again. The result is QuaternionFromEuler's, to the bit.
class EulerTurns {
 public:
  Quaternion Of(const Vector3& degrees);

 private:
  std::uint32_t angleBits[3] = {};
  Quaternion turn[3];
  bool known = false;
};
Vector3 EulerFromQuaternion(const Quaternion& rotation);
Quaternion AngleAxis(float degrees, const Vector3& axis);

// One step of a critically damped spring from `current` towards `target`: no overshoot, most of
// the distance gone after about `smoothTime` seconds. `velocity` is the spring's state, carried
// from step to step by the caller.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime);

}  // namespace engine
