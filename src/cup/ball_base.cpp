/*
 * Sets the ball's velocity to zero and then applies an impulse of shotVector times mass, so the
 * mass cancels out and earlier motion adds nothing to the throw.
 */
#include "src/cup/ball_base.h"

#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "src/cup/shot_data.h"

void BallBase::OnCreated() {
  _rigidBody = Object().GetComponent<engine::RigidBody>();
  if (!_rigidBody)
    GetLog().Error(Object().Path() + ": " + TypeName() + " needs a RigidBody on its object");
  _transform = &GetTransform();
}

void BallBase::Shot(const ShotData& shotData) {
  if (!_rigidBody)
    return;
  _rigidBody->SetVelocity({0, 0, 0});
  _rigidBody->AddForce(shotData.shotVector * _rigidBody->Mass(), engine::ForceMode::Impulse);
}
