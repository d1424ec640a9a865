#pragma once
// The base of every collision shape. A collider belongs to the nearest active rigid body at or
// above its object, and forms one compound body with that body's other colliders; a collider
// without one is static. A trigger volume reports overlaps but takes no part in collisions.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RigidBody;
class PhysicsWorld;

class Collider : public Component {
 public:
  bool isTrigger = false;   // report overlaps instead of colliding
  Vector3 center{0, 0, 0};  // shape centre in the object's own space, world units before scale
  float friction = 0.6f;    // used when the collider has no rigid body (which has its own)
  float bounciness = 0.0f;  // 0 to 1; likewise

  // The rigid body this collider moves with, or null for a static collider.
  RigidBody* AttachedRigidBody() const;
  int Layer() const { return Object().layer; }
  const std::string& Tag() const { return Object().tag; }
  bool CompareTag(const std::string& t) const { return Object().CompareTag(t); }

  void OnActivated() override;
  void OnDeactivated() override;

  // The world's serial number of this collider; orders reports. 0 before it first joined.
  unsigned long long Serial() const { return serial; }

  void* bodyHandle = nullptr;  // the world's record of the body this is part of, while it is

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world = nullptr;
  unsigned long long serial = 0;
};

}  // namespace engine
