#pragma once
// A fruit throw: the shot of ShootBall, and the fruit put into the thrower's hand on the way.
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "src/game/kick/shoot_ball.h"

namespace MyAssets::Scripts::GameScene::Kick {

class ShootFruits : public ShootBall {
 public:
  ShootFruits() { isWait = true; }

  float catchFruitsWaitTime = 0;  // seconds from the request until the fruit is in the hand
  engine::Ref<engine::SceneObject> fruits;
  engine::Ref<engine::Transform> handTransform;

  void StartKickWait() override;
  void CatchFruits();
};

}  // namespace MyAssets::Scripts::GameScene::Kick
