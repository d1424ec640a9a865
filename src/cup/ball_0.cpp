/*
 * Answers the ball's physics callbacks. A throw sets shotThisStep and the next physics step clears
 * it, so a contact reported in between does not slow a ball that has just been thrown.
 */
#include "src/cup/ball_0.h"

#include "engine/core/type_table.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "src/cup/collidable_object_base.h"

void Ball_0::Shot(const ShotData& shotData) {
  BallBase::Shot(shotData);
  shotThisStep = true;
}

void Ball_0::OnFirstFrame() {
  if (_rigidBody)
    _rigidBody->AddTorque(defaultTorque);
}

void Ball_0::OnPhysicsStep() {
  shotThisStep = false;
}

// OnTriggerEntered forwards here as well, so Prepare is called on entry and again for each report
// while the ball stays inside.
void Ball_0::OnTriggerStaying(engine::Collider& other) {
  IPreparer* preparer = other.Object().GetComponent<IPreparer>();
  if (!preparer || !_rigidBody)
    return;
  preparer->Prepare(PrepareData(_transform->Position(), _rigidBody));
}

void Ball_0::OnContactBegan(const engine::Contact& contact) {
  if (!_rigidBody || shotThisStep || !contact.otherObject ||
      !contact.otherObject->GetComponent<CollidableObjectBase>())
    return;
  // Scales the whole vector, so the direction is kept: (4, -2, 0) becomes (2, -1, 0). Two separate
  // touches leave a quarter of the speed.
  _rigidBody->SetVelocity(_rigidBody->Velocity() * 0.5f);
}

static const engine::TypeRegistration<Ball_0> ball0{
    "Ball_0", [](auto& t) {
      t.Field("defaultTorque", &Ball_0::defaultTorque);
      t.Field("_trailRenderer", &Ball_0::_trailRenderer);
    }};
