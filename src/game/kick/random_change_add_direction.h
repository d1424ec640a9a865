#pragma once
// On a ball: each landing on a floor (an object tagged "Floor") switches the trail off and gives
// the ball a random sideways push for one physics step, so it rolls away somewhere new.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigid_body.h"
#include "src/game/kick/ball.h"

class RandomChangeAddDirection : public engine::Component {
 public:
  engine::Ref<engine::RigidBody> rigidbody;                    // of its own object
  engine::Ref<MyAssets::Scripts::GameScene::Ball::Ball> ball;  // of its own object

  void OnFirstFrame() override;
  void OnContactBegan(const engine::Contact& contact) override;
};
