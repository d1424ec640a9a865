#pragma once
#include "engine/physics/joint.h"

namespace engine {

// Rotation about the pivot within limits, as at a shoulder or a hip: the own body may swing away
// from `twistAxis` (its placement's direction) by up to `swingSpan1` about `bendAxis` and up to
// `swingSpan2` about the axis square to both, and twist about `twistAxis` by up to `twistSpan`.
class ConeTwistJoint : public Joint {
 public:
  Vector3 twistAxis{1, 0, 0};  // in the own object's space
  Vector3 bendAxis{0, 0, 1};   // in the own object's space; made square to twistAxis
  float swingSpan1 = 45;       // degrees
  float swingSpan2 = 45;
  float twistSpan = 30;

 protected:
  Quaternion Axes() const override;

 private:
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& own, btRigidBody& connected,
                                                    const btTransform& inOwn,
                                                    const btTransform& inConnected) const override;
};

}  // namespace engine
