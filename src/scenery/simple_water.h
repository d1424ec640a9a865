#pragma once
// A flat grid of xSize by ySize unit cells on the object's local x-z plane, built on the first
// frame for the object's mesh holder (made if the object has none): a water surface, say.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

class SimpleWater : public engine::Component {
 public:
  int xSize = 0;  // cells along x
  int ySize = 0;  // cells along the second grid direction (world z)

  void OnFirstFrame() override { Generate(); }
  const std::shared_ptr<engine::Mesh>& Mesh() const { return mesh; }

 private:
  void Generate();

  std::vector<engine::Vector3> vertices;
  std::shared_ptr<engine::Mesh> mesh;
};
