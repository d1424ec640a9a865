#pragma once
// The bat: a ball entering its trigger volume is kicked on.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/game/kick/ball.h"
#include "src/game/kick/kick_controller.h"

namespace MyAssets::Scripts::GameScene::Batting {

class Batting : public engine::Component {
 public:
  engine::Ref<KickController> kickController;
  engine::Ref<MyAssets::Scripts::GameScene::Ball::Ball> ball;

  void StartKick();
  void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace MyAssets::Scripts::GameScene::Batting
