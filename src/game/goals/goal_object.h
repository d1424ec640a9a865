#pragma once
// Goals of the shooting levels: a ball tagged "SoccerBall" entering the trigger volume plays the
// player's win animation, switches the configured ball's trail off and clears the stage, in the
// same callback. A goal never touches the game state.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"
#include "src/game/kick/ball.h"

namespace MyAssets::Scripts::GameScene::Goal {

class GoalObject : public engine::Component {
 public:
  engine::Ref<MyAssets::Scripts::GameScene::Ball::Ball> ball;  // its trail goes off at the goal
  bool isGoal = false;                                         // true once the goal flow has run
  bool isDestroy = false;  // destroy the arriving ball's object before the goal flow

  bool IsGoal() const { return isGoal; }
  void SetIsGoal(bool value) { isGoal = value; }

  // Runs again on every entry: the win animation is asked for each time, the screen state is
  // assigned only while it is still Game.
  virtual void GoalFlow();

  void OnFirstFrame() override;
  void OnTriggerEntered(engine::Collider& other) override;
};

// Stops the thrown fruit where it lands.
class FruitsGoal : public GoalObject {
 public:
  engine::Ref<engine::RigidBody> shootingFruitsRigidbody;

  void GoalFlow() override;
};

// Shows an effect (a splash, say) at a set place.
class WaterGoal : public GoalObject {
 public:
  engine::Ref<engine::Transform> effectSetTransform;  // where the effect is placed
  engine::Ref<engine::SceneObject> effectObject;      // may be absent

  void GoalFlow() override;
};

}  // namespace MyAssets::Scripts::GameScene::Goal
