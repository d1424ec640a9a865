#pragma once
// The ping-pong player: the shot fires the "PingPongShot" trigger; the end of the stage fires
// "isEndLayerMask" before the win or lose pose.
#include "src/game/players/player_animation.h"

namespace MyAssets::Scripts::GameScene::Player::Animation {

class PlayerPingPongAnimation : public PlayerAnimation {
 public:
  static inline const int PingPongShot = engine::Animator::StringToHash("PingPongShot");
  static inline const int IsEndLayerMask = engine::Animator::StringToHash("isEndLayerMask");

  void ShootAnim() override;
  void PlayWinAnim() override;
  void PlayLoseAnim() override;
  void TapToStartGolfAnimation();
};

}  // namespace MyAssets::Scripts::GameScene::Player::Animation
