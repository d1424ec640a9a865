#pragma once
// Joints hold two rigid bodies together: the body on the joint's own object and `connectedBody`
// (or a fixed point of the world when that is empty). The joint keeps the relative placement
// the two had when it was made.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

class Joint : public Component {
 public:
  Ref<RigidBody> connectedBody;  // empty: the world
  Vector3 anchor{0, 0, 0};       // the pivot, in the own object's space

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world = nullptr;
};

// Free rotation about the pivot.
class BallSocketJoint : public Joint {};

// Rotation about one axis through the pivot only.
class HingeJoint : public Joint {
 public:
  Vector3 axis{1, 0, 0};  // in the own object's space
};

}  // namespace engine
