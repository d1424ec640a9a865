#pragma once
// Joints hold two rigid bodies together: the body on the joint's own object and `connectedBody`
// (or a fixed point of the world when that is empty). The joint keeps the relative placement the
// two had when it joined the world (for a joint made by a scene, the placement in the scene
// file), however the bodies move later; a different connected body, pivot or axis takes the
// placement of the moment the world first sees it.
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Joint : public Component {
 public:
  Ref<RigidBody> connectedBody;  // empty: the world
  Vector3 anchor{0, 0, 0};       // the pivot, in the own object's space

  void OnActivated() override;
  void OnDeactivated() override;

  // The joint's pivot and axes in each body's space (the bodies' objects' position and
  // rotation), as they were taken.
  struct Frames {
    const RigidBody* own = nullptr;
    const RigidBody* connected = nullptr;  // null: the second frame is in the world
    Vector3 anchor{0, 0, 0};               // as they were taken
    Quaternion axes{1, 0, 0, 0};
    Vector3 pivotInOwn{0, 0, 0};
    Quaternion axesInOwn{1, 0, 0, 0};
    Vector3 pivotInConnected{0, 0, 0};
    Quaternion axesInConnected{1, 0, 0, 0};
  };
  const std::optional<Frames>& TakenFrames() const { return frames; }

 protected:
  // The joint's axes in its object's space, as a rotation of the object's x, y and z; each type
  // says which of them it uses.
  virtual Quaternion Axes() const { return {1, 0, 0, 0}; }

 private:
  friend class PhysicsWorld;
  // Bullet's constraint between the two bodies on the frames (`connected` is Bullet's fixed
  // body, at the world's origin, for a joint to the world).
  virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& own,
                                                            btRigidBody& connected,
                                                            const btTransform& inOwn,
                                                            const btTransform& inConnected) const;
  // Takes the frames from the transforms as they are now, unless they were taken for these
  // bodies, pivot and axes already; false without a rigid body on the own object.
  bool TakeFrames();

  PhysicsWorld* world = nullptr;
  std::optional<Frames> frames;
};

// Free rotation about the pivot.
class BallSocketJoint : public Joint {};

// Rotation about one axis through the pivot only, optionally within limits.
class HingeJoint : public Joint {
 public:
  Vector3 axis{1, 0, 0};  // in the own object's space
  bool useLimits = false;
  // The own body's turn about `axis` from its placement relative to the connected body,
  // degrees, right-handed about the axis.
  float lowerLimit = 0;
  float upperLimit = 0;

 protected:
  Quaternion Axes() const override;

 private:
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& own, btRigidBody& connected,
                                                    const btTransform& inOwn,
                                                    const btTransform& inConnected) const override;
};

// A rotation whose x axis is `x` and whose z axis is `z` made square to it.
Quaternion AxesFromXZ(const Vector3& x, const Vector3& z);

}  // namespace engine
