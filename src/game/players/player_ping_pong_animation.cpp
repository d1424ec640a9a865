/*
 * Wraps the inherited shot and end poses with animator triggers in place of a held flag. The shot
 * starter is told before the stroke is triggered, and a tap takes the same path without waitTime.
 */
#include "src/game/players/player_ping_pong_animation.h"

namespace MyAssets::Scripts::GameScene::Player::Animation {

static const engine::TypeRegistration<PlayerPingPongAnimation> playerPingPongAnimationType{
    "PlayerPingPongAnimation", [](auto& t) {
      t.template Base<PlayerAnimation>();
      t.Operation("TapToStartGolfAnimation", &PlayerPingPongAnimation::TapToStartGolfAnimation);
    }};

void PlayerPingPongAnimation::ShootAnim() {
  PlayerAnimation::ShootAnim();
  Anim().SetTrigger(PingPongShot);
}

void PlayerPingPongAnimation::PlayWinAnim() {
  // A trigger resets once a transition uses it, so PingPongShot needs no clearing here.
  Anim().SetTrigger(IsEndLayerMask);
  PlayerAnimation::PlayWinAnim();
}

void PlayerPingPongAnimation::PlayLoseAnim() {
  Anim().SetTrigger(IsEndLayerMask);
  PlayerAnimation::PlayLoseAnim();
}

void PlayerPingPongAnimation::TapToStartGolfAnimation() {
  ShootAnim();
}

}  // namespace MyAssets::Scripts::GameScene::Player::Animation
