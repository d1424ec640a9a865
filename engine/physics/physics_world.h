#pragma once
// The physics world: rigid bodies, colliders and joints on Bullet. Each physics step
//   1. applies what changed since the last step: bodies and colliders that joined or left, fields
//      of bodies, transforms that were moved (they move their bodies), velocities and forces;
//   2. runs one simulation step of exactly dt;
//   3. writes the moving bodies back to their transforms;
//   4. reports triggers (entered, staying, exited) and contacts (began, staying, ended) to the
//      components of both objects, in the order the colliders joined the world.
// Reach it with engine.GetSystem<PhysicsWorld>().
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {

class Collider;
class Joint;
class RigidBody;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;  // world units from the ray's origin
};

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  void RunSimulation(float dt) override;

  Vector3 Gravity() const;  // world units/s²; (0, -9.81, 0) at first
  void SetGravity(const Vector3& gravity);

  // The first non-trigger collider along the ray, within maxDistance world units.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit);

  // Contact points closer than this (world units) count as touching.
  static constexpr float kContactTolerance = 0.005f;

  // Membership, called by the components as they become active or inactive.
  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Joint& joint);
  void Remove(Joint& joint);

  // Used by RigidBody for what needs the simulated body.
  void ApplyTorqueImpulse(RigidBody& body, const Vector3& impulse);
  bool IsSleeping(const RigidBody& body) const;
  void WakeUp(RigidBody& body);

  // The number of bodies, static colliders and triggers in the simulation (for tests).
  int SimulatedObjectCount() const;
  // A digest of where every body is and how it is turned, as 16 hexadecimal digits: equal runs
  // give equal digests, and a body a hair elsewhere gives another.
  std::string PoseDigest() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace engine
