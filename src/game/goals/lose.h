#pragma once
// A fail zone: a ball tagged "SoccerBall" entering the trigger volume loses its trail, the player
// plays the lose animation and the stage fails, in the same callback.
#include "engine/core/component.h"

namespace MyAssets::Scripts::GameScene::Lose {

class Lose : public engine::Component {
 public:
  void OnTriggerEntered(engine::Collider& other) override;

 private:
  void LoseFlow();
};

}  // namespace MyAssets::Scripts::GameScene::Lose
