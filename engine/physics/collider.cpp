#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

// The shape types register here, after the shared fields are known, so every one lists them.
static const TypeRegistration<SphereCollider> sphereColliderType{"SphereCollider", [](auto& t) {
                                                                   DescribeCollider(t);
                                                                   t.Field("radius",
                                                                           &SphereCollider::radius);
                                                                 }};
static const TypeRegistration<BoxCollider> boxColliderType{"BoxCollider", [](auto& t) {
                                                             DescribeCollider(t);
                                                             t.Field("size", &BoxCollider::size);
                                                           }};
static const TypeRegistration<CapsuleCollider> capsuleColliderType{
    "CapsuleCollider", [](auto& t) {
      DescribeCollider(t);
      t.Field("radius", &CapsuleCollider::radius);
      t.Field("height", &CapsuleCollider::height);
      t.Field("direction", &CapsuleCollider::direction);
    }};
static const TypeRegistration<CylinderCollider> cylinderColliderType{
    "CylinderCollider", [](auto& t) {
      DescribeCollider(t);
      t.Field("radius", &CylinderCollider::radius);
      t.Field("height", &CylinderCollider::height);
      t.Field("direction", &CylinderCollider::direction);
    }};
static const TypeRegistration<MeshCollider> meshColliderType{
    "MeshCollider", [](auto& t) {
      DescribeCollider(t);
      t.Field("vertices", &MeshCollider::vertices);
      t.Field("triangles", &MeshCollider::triangles);
    }};

RigidBody* Collider::AttachedRigidBody() const {
  for (Transform* t = &GetTransform(); t; t = t->Parent()) {
    if (auto* body = t->Object().GetComponent<RigidBody>(); body && body->IsActiveAndEnabled()) {
      return body;
    }
  }
  return nullptr;
}

void Collider::OnActivated() {
  world = &GetEngine().GetSystem<PhysicsWorld>();
  world->Add(*this);
}

void Collider::OnDeactivated() {
  if (world)
    world->Remove(*this);
}

}  // namespace engine
