/*
 * Starts the ball's shot, the kicker's kick and a vibration together, either at once or, with
 * isWait set, waitTime later through a scheduled StartKick().
 */
#include "src/game/shoot_ball.h"

#include "engine/core/type_table.h"
#include "src/game/utils.h"
#include "src/ui/vibrate_manager.h"

static const engine::TypeRegistration<ShootBall> shootBallType{
    "ShootBall", [](auto& t) { DescribeShootBall(t); }};

void ShootBall::StartKickWait() {
  if (!isWait) {
    StartKick();
    return;
  }
  Invoke("StartKick", waitTime);
}

void ShootBall::StartKick() {
  Required(ball, "ShootBall", "ball").StartShoot();
  Required(kickController, "ShootBall", "kickController").KickBall();
  VibrateManager::Play(0);
}
