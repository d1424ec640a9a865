/*
 * Runs a shot in two steps, the ball's StartShoot and then the controller's KickBall, either
 * directly or through a delayed call made by name.
 */
#include "src/game/kick/shoot_ball.h"

#include "engine/core/type_table.h"
#include "src/game/kick/utils.h"

static const engine::TypeRegistration<ShootBall> shootBallType{
    "ShootBall", [](auto& t) {
      t.Field("kickController", &ShootBall::kickController);
      t.Field("ball", &ShootBall::ball);
      t.Field("waitTime", &ShootBall::waitTime);
      t.Field("isWait", &ShootBall::isWait);
      t.Operation("StartKickWait", &ShootBall::StartKickWait);
      t.Operation("StartKick", &ShootBall::StartKick);
    }};

void ShootBall::StartKickWait() {
  if (!isWait) {
    StartKick();
    return;
  }
  Invoke("StartKick", waitTime);
}

void ShootBall::StartKick() {
  // Comes before the kick so that a held ball has left its parent and has its gravity when the
  // impulse arrives.
  Required(ball, "ShootBall", "ball").StartShoot();
  Required(kickController, "ShootBall", "kickController").KickBall();
}
