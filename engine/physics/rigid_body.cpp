/*
 * Turns calls on a body into state that the physics world picks up. Velocity changes and
 * continuous forces only alter members here, while torque impulses, sleep queries and waking need
 * the simulated body and go through `world`. That pointer is set on activation and stays set after
 * deactivation, so `handle`, which the world clears on removal, tells whether a simulated body
 * exists.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/physics/physics_world.h"

namespace engine {

static const TypeRegistration<RigidBody> rigidBodyType{
    "RigidBody", [](auto& t) {
      t.Field("mass", &RigidBody::mass);
      t.Field("useGravity", &RigidBody::useGravity);
      t.Field("isKinematic", &RigidBody::isKinematic);
      t.Field("drag", &RigidBody::drag);
      t.Field("angularDrag", &RigidBody::angularDrag);
      t.Field("freezePositionX", &RigidBody::freezePositionX);
      t.Field("freezePositionY", &RigidBody::freezePositionY);
      t.Field("freezePositionZ", &RigidBody::freezePositionZ);
      t.Field("freezeRotationX", &RigidBody::freezeRotationX);
      t.Field("freezeRotationY", &RigidBody::freezeRotationY);
      t.Field("freezeRotationZ", &RigidBody::freezeRotationZ);
      t.Field("friction", &RigidBody::friction);
      t.Field("bounciness", &RigidBody::bounciness);
      t.Field("continuous", &RigidBody::continuous);
      t.Field("ignoreCollisionsWith", &RigidBody::ignoreCollisionsWith);
      t.Operation("WakeUp", &RigidBody::WakeUp);
    }};

// One for a free axis, zero for a frozen one: with only Y frozen, a velocity of (3, 4, 5)
// multiplied by this becomes (3, 0, 5).
Vector3 RigidBody::LinearFactor() const {
  return {freezePositionX ? 0.0f : 1.0f, freezePositionY ? 0.0f : 1.0f,
          freezePositionZ ? 0.0f : 1.0f};
}

void RigidBody::SetVelocity(const Vector3& v) {
  velocity = v * LinearFactor();
}

void RigidBody::SetAngularVelocity(const Vector3& w) {
  angularVelocity = w * Vector3(freezeRotationX ? 0.0f : 1.0f, freezeRotationY ? 0.0f : 1.0f,
                                freezeRotationZ ? 0.0f : 1.0f);
}

void RigidBody::AddForce(const Vector3& f, ForceMode mode) {
  // A kinematic body follows its transform only.
  if (isKinematic)
    return;
  // The floor keeps the division for impulses finite when `mass` is zero or negative.
  const float m = std::max(mass, kMinMass);
  switch (mode) {
    case ForceMode::Force:
      force += f;
      break;
    case ForceMode::Acceleration:
      // Stored as a force, so mass counts: an acceleration of 3 on a mass of 2 adds 6 newtons.
      force += f * m;
      break;
    case ForceMode::Impulse:
      velocity += f / m * LinearFactor();
      break;
    case ForceMode::VelocityChange:
      velocity += f * LinearFactor();
      break;
  }
}

void RigidBody::AddTorque(const Vector3& t, ForceMode mode) {
  if (isKinematic)
    return;
  switch (mode) {
    case ForceMode::Force:
      torque += t;
      break;
    case ForceMode::Acceleration:
      // Scaled by mass here; the world turns it into angular acceleration with the inertia.
      torque += t * std::max(mass, kMinMass);
      break;
    case ForceMode::Impulse:
      // Turning an impulse into spin takes the inertia held by Bullet's body; without a record the
      // impulse waits in `torqueImpulse`.
      if (world && handle) {
        world->ApplyTorqueImpulse(*this, t);
      } else {
        torqueImpulse += t;
      }
      break;
    case ForceMode::VelocityChange:
      // Going through the setter keeps frozen axes at zero.
      SetAngularVelocity(angularVelocity + t);
      break;
  }
}

void RigidBody::MovePosition(const Vector3& position) {
  GetTransform().SetPosition(position);
}

void RigidBody::MoveRotation(const Quaternion& rotation) {
  GetTransform().SetRotation(rotation);
}

bool RigidBody::IsSleeping() const {
  // A body with no record counts as awake.
  return world && handle && world->IsSleeping(*this);
}

void RigidBody::WakeUp() {
  if (world && handle)
    world->WakeUp(*this);
}

void RigidBody::OnActivated() {
  world = &GetEngine().GetSystem<PhysicsWorld>();
  world->Add(*this);
}

void RigidBody::OnDeactivated() {
  if (world)
    world->Remove(*this);
}

}  // namespace engine
