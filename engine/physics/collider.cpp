/*
 * Registers the collider types and their fields with the type table, and ties each collider's
 * activation to its membership in the physics world. The registrations are static objects,
 * constructed in the order written, so the shared base is in place before the shapes that take its
 * fields. The world holds plain pointers to colliders, so a collider has to be deactivated before
 * it is freed.
 */
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

// The fields every shape shares; each shape type takes them first.
static const BaseTypeRegistration<Collider> colliderType{
    "Collider", [](auto& t) {
      t.Field("isTrigger", &Collider::isTrigger);
      t.Field("center", &Collider::center);
      t.Field("friction", &Collider::friction);
      t.Field("bounciness", &Collider::bounciness);
    }};
static const TypeRegistration<SphereCollider> sphereColliderType{"SphereCollider", [](auto& t) {
                                                                   // `template` is required here because the type of
                                                                   // `t` depends on the lambda's argument.
                                                                   t.template Base<Collider>();
                                                                   t.Field("radius",
                                                                           &SphereCollider::radius);
                                                                 }};
static const TypeRegistration<BoxCollider> boxColliderType{"BoxCollider", [](auto& t) {
                                                             t.template Base<Collider>();
                                                             t.Field("size", &BoxCollider::size);
                                                           }};
static const TypeRegistration<CapsuleCollider> capsuleColliderType{
    "CapsuleCollider", [](auto& t) {
      t.template Base<Collider>();
      t.Field("radius", &CapsuleCollider::radius);
      t.Field("height", &CapsuleCollider::height);
      t.Field("direction", &CapsuleCollider::direction);
    }};
static const TypeRegistration<CylinderCollider> cylinderColliderType{
    "CylinderCollider", [](auto& t) {
      t.template Base<Collider>();
      t.Field("radius", &CylinderCollider::radius);
      t.Field("height", &CylinderCollider::height);
      t.Field("direction", &CylinderCollider::direction);
    }};
static const TypeRegistration<MeshCollider> meshColliderType{
    "MeshCollider", [](auto& t) {
      t.template Base<Collider>();
      t.Field("vertices", &MeshCollider::vertices);
      t.Field("triangles", &MeshCollider::triangles);
    }};

// Starts at the collider's own object and climbs, passing over a body that is inactive or disabled
// in favour of one higher up. It reads the present state on each call, whereas the world's OwnerOf
// goes by which bodies have joined.
RigidBody* Collider::AttachedRigidBody() const {
  for (Transform* t = &GetTransform(); t; t = t->Parent()) {
    if (auto* body = t->Object().GetComponent<RigidBody>(); body && body->IsActiveAndEnabled()) {
      return body;
    }
  }
  return nullptr;
}

// Adding a collider that is already a member does nothing. Its serial is assigned on the first
// joining and kept when it leaves and joins again.
void Collider::OnActivated() {
  world = &GetEngine().GetSystem<PhysicsWorld>();
  world->Add(*this);
}

void Collider::OnDeactivated() {
  // `world` is null until the first activation. It is kept afterwards, and removing a collider
  // that is no longer a member returns early.
  if (world)
    world->Remove(*this);
}

}  // namespace engine
