#pragma once
// One component of a rigid body's velocity changed at a time. A value that is not a number is
// refused with an error in the log, and the velocity stays as it was.
namespace engine {
class RigidBody;
}

class RigidBodyExtensions {
 public:
  static void SetVelocityX(engine::RigidBody& self, float x);
  static void SetVelocityY(engine::RigidBody& self, float y);
  static void SetVelocityZ(engine::RigidBody& self, float z);
};
