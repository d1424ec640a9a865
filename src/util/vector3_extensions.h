#pragma once
#include <glm/geometric.hpp>

#include "engine/core/math.h"

class Vector3Extensions {
 public:
  // The vector's distance from the origin: its length.
  static float DistanceFromZero(const engine::Vector3& self) { return glm::length(self); }
};
