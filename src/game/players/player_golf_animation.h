#pragma once
// The golfer: the shot (automatic or from the tap button) sets "isGolfShot".
#include "src/game/players/player_animation.h"

namespace MyAssets::Scripts::GameScene::Player::Animation {

class PlayerGolfAnimation : public PlayerAnimation {
 public:
  static inline const int IsGolfShot = engine::Animator::StringToHash("isGolfShot");

  void ShootAnim() override;
  void PlayWinAnim() override;
  void PlayLoseAnim() override;
  void TapToStartGolfAnimation();
};

}  // namespace MyAssets::Scripts::GameScene::Player::Animation
