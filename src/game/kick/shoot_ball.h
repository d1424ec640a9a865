#pragma once
// Starts the shot the player animation asks for: at once, or after a wait.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/game/kick/ball.h"
#include "src/game/kick/kick_controller.h"

class ShootBall : public engine::Component {
 public:
  engine::Ref<KickController> kickController;
  engine::Ref<MyAssets::Scripts::GameScene::Ball::Ball> ball;
  float waitTime = 0;  // seconds between the request and the kick when waiting
  bool isWait = true;

  virtual void StartKickWait();
  void StartKick();
};
