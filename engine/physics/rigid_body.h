#pragma once
// A body moved by the physics world. Its colliders are those at or below its object that no
// nearer rigid body claims. Fields may be changed at any time; the world applies them before the
// next step. Velocity reads and writes, impulses and velocity changes take effect at once (a read
// right after sees them); continuous forces and accelerations act over the next step only.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class PhysicsWorld;

// The smallest mass a dynamic body may have, in kilograms; keeps impulses finite.
inline constexpr float kMinMass = 1e-7f;

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // world units/s², over the next step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // world units/s, at once, whatever the mass
};

class RigidBody : public Component {
 public:
  float mass = 1.0f;          // kilograms
  bool useGravity = true;     // the world's gravity acts on this body
  bool isKinematic = false;   // moved only by its transform; pushes others, is not pushed
  float drag = 0.0f;          // linear damping, 1/s
  float angularDrag = 0.05f;  // angular damping, 1/s
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezePositionZ = false;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;
  float friction = 0.6f;    // of every collider of the body
  float bounciness = 0.0f;  // 0 to 1
  bool continuous = true;   // sweep fast motion so the body cannot pass through thin walls
  // Bodies this one never touches (both ways), as a figure's limbs and the body that carries
  // them; read when bodies join or leave the world.
  std::vector<Ref<RigidBody>> ignoreCollisionsWith;

  // World units/s; a kinematic body's is that of its motion in the last step.
  Vector3 Velocity() const { return velocity; }
  void SetVelocity(const Vector3& v);
  Vector3 AngularVelocity() const { return angularVelocity; }  // radians/s, world axes
  void SetAngularVelocity(const Vector3& w);
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  float Mass() const { return mass; }

  Vector3 Position() const { return GetTransform().Position(); }
  Quaternion Rotation() const { return GetTransform().Rotation(); }
  // Moves the body to a pose for the next step; a kinematic body sweeps there and pushes what
  // it meets, a dynamic one is placed there.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  bool IsSleeping() const;
  void WakeUp();

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  friend class PhysicsWorld;
  Vector3 LinearFactor() const;

  PhysicsWorld* world = nullptr;
  void* handle = nullptr;  // the world's record of this body while it is in the world
  Vector3 velocity{0, 0, 0};
  Vector3 angularVelocity{0, 0, 0};
  Vector3 force{0, 0, 0};          // newtons, for the next step
  Vector3 torque{0, 0, 0};         // newton-metres, for the next step
  Vector3 torqueImpulse{0, 0, 0};  // waiting for the body to join the world
};

}  // namespace engine
