#pragma once
// What a contact report carries: the other collider and its object, where the two touch and the
// normals there, and how fast they met.
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
  Vector3 point;     // world position, halfway between the two surfaces
  Vector3 normal;    // unit vector pointing from the other body towards this one
  float separation;  // world units; negative while the two overlap
};

struct Contact {
  Collider* collider = nullptr;        // the other collider
  SceneObject* otherObject = nullptr;  // the other collider's object
  RigidBody* otherBody = nullptr;      // the other collider's rigid body, if it has one
  Collider* thisCollider = nullptr;    // the collider of the receiving side
  std::vector<ContactPoint> points;    // every touching point of the pair this step
  // This body's velocity minus the other's, world units/s: in a beginning, the velocities they
  // met with (before the solver answered); in staying and ending reports, the present ones.
  Vector3 relativeVelocity{0, 0, 0};
};

}  // namespace engine
