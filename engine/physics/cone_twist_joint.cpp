/*
 * Registers the cone twist joint and builds its Bullet constraint. The axes feed the frames that
 * Joint::TakeFrames stores, while the spans are read only when the constraint is made, so changing
 * a span does not retake the placement.
 */
#include "engine/physics/cone_twist_joint.h"

#include "engine/core/type_table.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine {

static const TypeRegistration<ConeTwistJoint> coneTwistJointType{
    "ConeTwistJoint", [](auto& t) {
      t.Field("connectedBody", &ConeTwistJoint::connectedBody);
      t.Field("anchor", &ConeTwistJoint::anchor);
      t.Field("twistAxis", &ConeTwistJoint::twistAxis);
      t.Field("bendAxis", &ConeTwistJoint::bendAxis);
      t.Field("swingSpan1", &ConeTwistJoint::swingSpan1);
      t.Field("swingSpan2", &ConeTwistJoint::swingSpan2);
      t.Field("twistSpan", &ConeTwistJoint::twistSpan);
    }};

// Bullet's cone twists about the frames' x and swings about their z (span 1) and y (span 2).
Quaternion ConeTwistJoint::Axes() const {
  // The twist axis is kept exactly and the bend axis gives way; if the two are parallel, an
  // arbitrary square direction is used.
  return AxesFromXZ(twistAxis, bendAxis);
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::MakeConstraint(
    btRigidBody& own, btRigidBody& connected, const btTransform& inOwn,
    const btTransform& inConnected) const {
  auto cone = std::make_unique<btConeTwistConstraint>(own, connected, inOwn, inConnected);
  // A negative span counts as 0.
  cone->setLimit(glm::radians(std::max(swingSpan1, 0.0f)), glm::radians(std::max(swingSpan2, 0.0f)),
                 glm::radians(std::max(twistSpan, 0.0f)));
  return cone;
}

}  // namespace engine
