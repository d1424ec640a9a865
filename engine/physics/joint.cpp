/*
 * Registers the ball socket and hinge joints, records where a joint sits in each body's space, and
 * makes the Bullet constraints. The world drops its constraints at every rebuild; because the
 * frames are stored here, new ones can keep the original placement instead of adopting the current
 * poses.
 */
#include "engine/physics/joint.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine {

using namespace physics_detail;

static const TypeRegistration<BallSocketJoint> ballSocketJointType{
    "BallSocketJoint", [](auto& t) {
      t.Field("connectedBody", &BallSocketJoint::connectedBody);
      t.Field("anchor", &BallSocketJoint::anchor);
    }};
static const TypeRegistration<HingeJoint> hingeJointType{
    "HingeJoint", [](auto& t) {
      t.Field("connectedBody", &HingeJoint::connectedBody);
      t.Field("anchor", &HingeJoint::anchor);
      t.Field("axis", &HingeJoint::axis);
      t.Field("useLimits", &HingeJoint::useLimits);
      t.Field("lowerLimit", &HingeJoint::lowerLimit);
      t.Field("upperLimit", &HingeJoint::upperLimit);
    }};

// For x (1, 0, 0) and z (1, 0, 1), the part of z along x is removed, leaving (0, 0, 1), and y
// becomes (0, 1, 0).
Quaternion AxesFromXZ(const Vector3& x, const Vector3& z) {
  const Vector3 ax = glm::length(x) > 1e-6f ? glm::normalize(x) : Vector3(1, 0, 0);
  Vector3 az = z - ax * glm::dot(z, ax);
  // A zero z lands here too. The helper switches from y to x when `ax` is nearly along y, so the
  // cross product cannot vanish.
  if (glm::length(az) < 1e-4f) {
    // z along x: any square direction will do.
    az = glm::cross(ax, std::abs(ax.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
  }
  az = glm::normalize(az);
  // This operand order makes the axes right-handed; the reverse would give a reflection, which no
  // quaternion can express.
  const Vector3 ay = glm::cross(az, ax);
  return glm::normalize(glm::quat_cast(glm::mat3(ax, ay, az)));
}

void Joint::OnActivated() {
  // A scene's joints join with their objects at the scene file's poses.
  TakeFrames();
  world = &GetEngine().GetSystem<PhysicsWorld>();
  world->Add(*this);
}

void Joint::OnDeactivated() {
  if (world)
    world->Remove(*this);
  // A joint activated again takes the placement of that moment.
  frames.reset();
}

bool Joint::TakeFrames() {
  const RigidBody* own = Object().GetComponent<RigidBody>();
  if (!own)
    return false;
  const RigidBody* connected = connectedBody.Get();
  const Quaternion ownAxes = Axes();
  // Poses are deliberately not compared: moving the bodies keeps the old frames, and only a new
  // body, anchor or axis retakes them.
  if (frames && frames->own == own && frames->connected == connected && frames->anchor == anchor &&
      frames->axes == ownAxes) {
    return true;
  }
  const Transform& t = GetTransform();
  const Vector3 pivot = t.TransformPoint(anchor);
  const Quaternion axes = glm::normalize(t.Rotation()) * ownAxes;
  const auto inSpaceOf = [&](const Transform& body, Vector3& p, Quaternion& q) {
    const Quaternion inverse = glm::inverse(glm::normalize(body.Rotation()));
    // With the body at (1, 0, 0) turned 90 degrees about z and the pivot at (1, 2, 0), the offset
    // (0, 2, 0) becomes (2, 0, 0) in its space.
    p = inverse * (pivot - body.Position());
    q = glm::normalize(inverse * axes);
  };
  Frames f;
  f.own = own;
  f.connected = connected;
  f.anchor = anchor;
  f.axes = ownAxes;
  inSpaceOf(own->GetTransform(), f.pivotInOwn, f.axesInOwn);
  if (connected) {
    inSpaceOf(connected->GetTransform(), f.pivotInConnected, f.axesInConnected);
  } else {
    // The fixed body sits at the world's origin, so world coordinates serve as its own.
    f.pivotInConnected = pivot;
    f.axesInConnected = axes;
  }
  frames = f;
  return true;
}

std::unique_ptr<btTypedConstraint> Joint::MakeConstraint(btRigidBody& own, btRigidBody& connected,
                                                         const btTransform& inOwn,
                                                         const btTransform& inConnected) const {
  // Only the pivots matter to a ball socket, so the axes are dropped.
  return std::make_unique<btPoint2PointConstraint>(own, connected, inOwn.getOrigin(),
                                                   inConnected.getOrigin());
}

// Bullet's hinge turns about the frames' z.
Quaternion HingeJoint::Axes() const {
  const Vector3 z = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vector3(1, 0, 0);
  const Vector3 x = std::abs(z.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  // AxesFromXZ keeps x and bends z, so x is made square first to leave the hinge axis untouched.
  // Axis (1, 0, 0) gives x (0, 1, 0).
  return AxesFromXZ(glm::cross(z, glm::cross(x, z)), z);
}

std::unique_ptr<btTypedConstraint> HingeJoint::MakeConstraint(
    btRigidBody& own, btRigidBody& connected, const btTransform& inOwn,
    const btTransform& inConnected) const {
  auto hinge = std::make_unique<btHingeConstraint>(own, connected, inOwn, inConnected);
  // Without this call the hinge turns freely.
  if (useLimits)
    hinge->setLimit(glm::radians(lowerLimit), glm::radians(upperLimit));
  return hinge;
}

}  // namespace engine
