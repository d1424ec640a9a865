#pragma once
// A bounce point: a ball entering its trigger volume is kicked on with the kick controller of
// the selected power, or, at a failing bounce, along the failed kick out of play.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/game/kick/ball.h"
#include "src/game/kick/kick_controller.h"

class Bounce : public engine::Component {
 public:
  bool isFailed = false;                       // fails the shot unless the power is LITTLESTRONG
  engine::Ref<KickController> kickController;  // set by the power controller from the power
  engine::Ref<KickController> kickControllerFailed;
  engine::Ref<MyAssets::Scripts::GameScene::Ball::Ball> failedBall;  // the only ball that fails
  engine::Ref<MyAssets::Scripts::GameScene::Ball::Ball> ball;        // the ball that entered last
  bool isSetFalse = true;  // deactivate this object when a ball enters, so it acts once

  void StartKick();
  void StartFailedKick();
  void OnTriggerEntered(engine::Collider& other) override;
};
