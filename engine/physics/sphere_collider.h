#pragma once
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // world units before the object's scale (the largest axis scales it)
};

}  // namespace engine
