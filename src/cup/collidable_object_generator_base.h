#pragma once
// The base of the component that lays out the cup level's collidable objects.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class CollidableObjectGeneratorBase : public engine::Component {
 public:
  // Creates the level's collidable objects and returns all of them in hop order, the goal last.
  virtual std::vector<engine::SceneObject*> GenerateObjects() = 0;
  // The world size of one collidable object.
  virtual engine::Vector3 GetObjRealSize() = 0;
};
