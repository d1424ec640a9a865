#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};  // full edge lengths in the object's own space, world units before scale
};

}  // namespace engine
