/*
 * Ends the run when the runner touches a block, by solid contact or by trigger, in two stages.
 * HitBlock() acts at once on the movement state and the bodies. OnRagdoll() follows after
 * waitRagdoll seconds and moves the screen state on, which also decides whether it may still act.
 */
#include "src/game/runner/collision_to_block_action.h"

#include "engine/core/type_table.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "src/core/variables.h"
#include "src/game/kick/utils.h"

static const engine::TypeRegistration<CollisionToBlockAction> collisionToBlockActionType{
    "CollisionToBlockAction", [](auto& t) {
      using C = CollisionToBlockAction;
      t.Field("isKinematicOffRigidBody", &C::isKinematicOffRigidBody);
      t.Field("ragdollController", &C::ragdollController);
      t.Field("level14MoveController", &C::level14MoveController);
      t.Field("waitRagdoll", &C::waitRagdoll);
      t.Field("rigidbody", &C::rigidbody);
      t.Field("addFailedPowerX", &C::addFailedPowerX);
      t.Field("addFailedPowerY", &C::addFailedPowerY);
      t.Operation("OnRagdoll", &C::OnRagdoll);
    }};

void CollisionToBlockAction::OnContactBegan(const engine::Contact& contact) {
  if (contact.otherObject && contact.otherObject->CompareTag("Block"))
    HitBlock();
}

void CollisionToBlockAction::OnTriggerEntered(engine::Collider& other) {
  if (other.CompareTag("Block"))
    HitBlock();
}

void CollisionToBlockAction::HitBlock() {
  // The state is written straight into the move controller, whose physics step does not advance x
  // in Failed and whose ActionEnd() leaves Failed alone.
  Required(level14MoveController, "CollisionToBlockAction", "level14MoveController").nowState =
      Level14MoveController::State::Failed;
  for (const auto& body : isKinematicOffRigidBody) {
    // Only gravity is switched; isKinematic stays as it is.
    if (engine::RigidBody* b = body.Get())
      b->useGravity = true;
  }
  Invoke("OnRagdoll", waitRagdoll);
  Required(rigidbody, "CollisionToBlockAction", "rigidbody")
      .AddForce({addFailedPowerX, addFailedPowerY, 0}, engine::ForceMode::Force);
}

void CollisionToBlockAction::OnRagdoll() {
  // Several touches can schedule this more than once; the first call sets Failed, so a later one,
  // or one after a clear, stops here.
  if (Variables::screenState != ScreenState::Game)
    return;
  Variables::screenState.Set(GetEngine(), ScreenState::Failed);
  Required(ragdollController, "CollisionToBlockAction", "ragdollController").SetRagdoll(true);
}
