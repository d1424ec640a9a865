/*
 * Turns a ball's arrival into the end of the stage. The trigger callback checks the tag and calls
 * the virtual GoalFlow; the fruit and water goals run the base flow first and then add their own
 * effect. The flow works on configured references, not on the collider that entered.
 */
#include "src/game/goals/goal_object.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/physics/collider.h"
#include "src/core/variables.h"
#include "src/feedback/vibrate_manager.h"
#include "src/game/goals/stage_end.h"
#include "src/game/kick/utils.h"

namespace MyAssets::Scripts::GameScene::Goal {

static const engine::TypeRegistration<GoalObject> goalObjectType{
    "GoalObject", [](auto& t) {
      t.Field("ball", &GoalObject::ball);
      t.Field("isGoal", &GoalObject::isGoal);
      t.Field("isDestroy", &GoalObject::isDestroy);
      t.Operation("GoalFlow", &GoalObject::GoalFlow);
    }};
static const engine::TypeRegistration<FruitsGoal> fruitsGoalType{
    "FruitsGoal", [](auto& t) {
      t.template Base<GoalObject>();
      t.Field("shootingFruitsRigidbody", &FruitsGoal::shootingFruitsRigidbody);
    }};
static const engine::TypeRegistration<WaterGoal> waterGoalType{
    "WaterGoal", [](auto& t) {
      t.template Base<GoalObject>();
      t.Field("effectSetTransform", &WaterGoal::effectSetTransform);
      t.Field("effectObject", &WaterGoal::effectObject);
    }};

void GoalObject::OnFirstFrame() {
  // Resets any value loaded through the registered field, so a stage starts unscored.
  isGoal = false;
}

void GoalObject::OnTriggerEntered(engine::Collider& other) {
  if (!other.CompareTag("SoccerBall"))
    return;
  if (isDestroy)
    GetEngine().Destroy(other.Object());
  GoalFlow();
}

void GoalObject::GoalFlow() {
  // MoveGarbageCan reads this through IsGoal in its physics step and freezes the bin once it is
  // true.
  isGoal = true;
  VibrateManager::Play(GetEngine(), 1);  // the ball in the net, the object in the catcher's bin
  StageEnd::PlayerAnimation("GoalObject").PlayWinAnim();
  Required(ball, "GoalObject", "ball").OffTrailRenderer();
  // A ball that drops in after the stage has failed, or a second entry after a clear, leaves the
  // state as it is.
  if (Variables::screenState == ScreenState::Game)
    Variables::screenState.Set(GetEngine(), ScreenState::Clear);
}

void FruitsGoal::GoalFlow() {
  GoalObject::GoalFlow();
  engine::RigidBody& body =
      Required(shootingFruitsRigidbody, "FruitsGoal", "shootingFruitsRigidbody");
  // Gravity goes off along with the freeze, so nothing keeps pulling on the fruit while it is held
  // in place.
  body.useGravity = false;
  body.freezePositionX = body.freezePositionY = body.freezePositionZ = true;
  body.freezeRotationX = body.freezeRotationY = body.freezeRotationZ = true;
  // The physics world keeps a moving body's velocity across a change of constraints; passing
  // it back through the frozen axes stops the fruit now rather than never.
  body.SetVelocity(body.Velocity());
  body.SetAngularVelocity(body.AngularVelocity());
}

void WaterGoal::GoalFlow() {
  GoalObject::GoalFlow();
  engine::SceneObject* effect = effectObject.Get();
  // The base flow has already run, so a goal without an effect still clears the stage, and
  // effectSetTransform is needed only when there is an effect to place.
  if (!effect)
    return;
  effect->SetActive(true);
  effect->GetTransform().SetPosition(
      Required(effectSetTransform, "WaterGoal", "effectSetTransform").Position());
}

}  // namespace MyAssets::Scripts::GameScene::Goal
