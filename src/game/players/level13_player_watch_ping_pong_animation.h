#pragma once
// A player who serves by hand: the hand goes up ("PingPongShot") and the balls start to fall; no
// shot starter is involved.
#include <vector>

#include "src/game/kick/ball.h"
#include "src/game/players/player_animation.h"

namespace MyAssets::Scripts::GameScene::Player::Animation {

class Level13PlayerWatchPingPongAnimation : public PlayerAnimation {
 public:
  static inline const int PingPongShot = engine::Animator::StringToHash("PingPongShot");
  static inline const int IsEndLayerMask = engine::Animator::StringToHash("isEndLayerMask");
  std::vector<engine::Ref<Ball::Ball>> balls;  // dropped when the hand goes up, in order

  void ShootAnim() override;
  void PlayWinAnim() override;
  void PlayLoseAnim() override;
  void HandUpAnimation();
  void TapToStartGolfAnimation();
};

}  // namespace MyAssets::Scripts::GameScene::Player::Animation
