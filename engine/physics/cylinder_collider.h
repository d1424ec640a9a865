#pragma once
#include "engine/physics/collider.h"

namespace engine {

class CylinderCollider : public Collider {
 public:
  float radius = 0.5f;  // world units before scale
  float height = 2.0f;
  int direction = 1;  // the long axis: 0 x, 1 y, 2 z
};

}  // namespace engine
