#pragma once
// A kick controller: one call of KickBall stops its ball, launches it onto the target along a
// ballistic arc at the kicking angle and sets it curving. Its fields are the kick's
// (KickSettings), open to the game.
#include "engine/core/component.h"
#include "src/game/kick/ball.h"
#include "src/game/kick/kick_settings.h"

class KickController : public engine::Component, public KickSettings {
 public:
  void setBall(MyAssets::Scripts::GameScene::Ball::Ball& setBall);
  void KickBall();
  engine::Vector3 CalculateVelocity(const engine::Vector3& pointA, const engine::Vector3& pointB,
                                    float angle);
  float CalculateCurveGravityRatio(float angle);
  void ChangeLayer();
};
