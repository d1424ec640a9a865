#include "src/game/kick/utils.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

engine::Vector3 Utils::GetShootSpeed(engine::Engine& engine, const engine::Vector3& from,
                                     const engine::Vector3& to, float angle) {
  return GetShootSpeed(from, to, angle, engine.GetSystem<engine::PhysicsWorld>().Gravity().y);
}

engine::Vector3 Utils::GetShootSpeed(const engine::Vector3& from, const engine::Vector3& to,
                                     float angle, float gravityY) {
  // Single precision throughout, in the order written, so results match to the last bit.
  const float theta = angle * 3.1415927f / 180.0f;
  const float dx = to.x - from.x;
  const float dz = to.z - from.z;
  const float d = std::sqrt(dx * dx + dz * dz);
  const float h = from.y - to.y;
  const float cosTheta = std::cos(theta);
  const float tanTheta = std::tan(theta);
  const float s2 = (d * d * gravityY) / (cosTheta * cosTheta * -2.0f * (h + d * tanTheta));
  const float s = std::sqrt(s2);
  // Not a number: out of reach. Infinite: the aim line meets the target exactly, which no
  // finite speed reaches; a body given that would leave the world.
  if (!std::isfinite(s))
    return {0, 0, 0};
  const engine::Vector3 along{dx, d * tanTheta, dz};
  const float length = glm::length(along);
  if (length == 0)
    return {0, 0, 0};
  return s * (along / length);
}
