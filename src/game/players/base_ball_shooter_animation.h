#pragma once
// The pitcher: it throws like the thrower, then tells the batter to ready the swing.
#include "src/game/players/player_base_ball_animation.h"
#include "src/game/players/player_fruits_shoot_animation.h"

namespace MyAssets::Scripts::GameScene::Player::Animation {

class BaseBallShooterAnimation : public PlayerFruitsShootAnimation {
 public:
  engine::Ref<PlayerBaseBallAnimation> playerBaseBallAnimation;  // the batter; scene data

  void ShootAnim() override;
};

}  // namespace MyAssets::Scripts::GameScene::Player::Animation
