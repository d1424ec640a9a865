#pragma once
// The kicker: the shot sets "isKicking"; the end of the stage clears it.
#include "src/game/players/player_animation.h"

namespace MyAssets::Scripts::GameScene::Player::Animation {

class PlayerSoccerAnimation : public PlayerAnimation {
 public:
  static inline const int IsKicking = engine::Animator::StringToHash("isKicking");

  void ShootAnim() override;
  void PlayWinAnim() override;
  void PlayLoseAnim() override;
};

}  // namespace MyAssets::Scripts::GameScene::Player::Animation
