#pragma once
// A triangle mesh. Static, it collides as the exact triangles; on a rigid body it collides as
// the convex hull of its vertices (exact moving triangle meshes are not supported).
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  std::vector<Vector3> vertices;  // in the object's own space
  std::vector<int> triangles;     // three vertex indices per triangle
};

}  // namespace engine
