#pragma once
// The thrower: the shot sets "isFruitsShoot"; the end of the stage clears it first.
#include "src/game/players/player_animation.h"

namespace MyAssets::Scripts::GameScene::Player::Animation {

class PlayerFruitsShootAnimation : public PlayerAnimation {
 public:
  static inline const int IsFruitsShoot = engine::Animator::StringToHash("isFruitsShoot");

  void ShootAnim() override;
  void PlayWinAnim() override;
  void PlayLoseAnim() override;
};

}  // namespace MyAssets::Scripts::GameScene::Player::Animation
