#pragma once
// The catcher stage's bin: the player's drag slides it over the ground, its speed smoothed from
// step to step, until the goal inside it has been scored; from then on it is frozen in place.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigid_body.h"
#include "src/game/goals/goal_object.h"

namespace MyAssets::Scripts::GameScene::Move {

class MoveGarbageCan : public engine::Component {
 public:
  engine::Ref<Goal::GoalObject> goalObject;  // its IsGoal stops the bin
  engine::Ref<engine::RigidBody> rigidBody;  // moved by setting its velocity
  float preMouseX = 0;                       // pointer pixels at the previous physics step
  float preMouseZ = 0;                       // (screen y drives world z)
  float deltaMouseX = 0;                     // scaled pointer movement in the current step
  float deltaMouseZ = 0;
  float speedX = 0;  // smoothed velocity, world units/s
  float speedZ = 0;
  float pixelToUnitAdjustment = 0.8f;
  float speedXInterpolate = 0.7f;
  float speedZInterpolate = 0.7f;

  void OnPhysicsStep() override;

 private:
  // The screen width against the 1242-pixel design width.
  float ResolutionAdjustment() const;

  long long pressesSeen = 0;  // the input system's press count at the last step
};

}  // namespace MyAssets::Scripts::GameScene::Move
