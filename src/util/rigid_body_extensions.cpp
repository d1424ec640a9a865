/*
 * Each setter passes its axis, 0 for x, 1 for y and 2 for z, to one helper that reads the whole
 * velocity, replaces that component and writes it back.
 */
#include "src/util/rigid_body_extensions.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"

namespace {

void SetComponent(engine::RigidBody& self, int axis, float value, const char* message) {
  // NaN compares unequal even to itself, so it takes isnan to detect it.
  if (std::isnan(value)) {
    self.GetLog().Error(message);
    return;
  }
  engine::Vector3 v = self.Velocity();
  v[axis] = value;
  self.SetVelocity(v);
}

}  // namespace

void RigidBodyExtensions::SetVelocityX(engine::RigidBody& self, float x) {
  SetComponent(self, 0, x, "RigidBody.velocity.x is NaN");
}
void RigidBodyExtensions::SetVelocityY(engine::RigidBody& self, float y) {
  SetComponent(self, 1, y, "RigidBody.velocity.y is NaN");
}
void RigidBodyExtensions::SetVelocityZ(engine::RigidBody& self, float z) {
  SetComponent(self, 2, z, "RigidBody.velocity.z is NaN");
}
