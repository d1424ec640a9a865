/*
 * Adds the golf swing flag to the inherited shot and clears it before either end pose. The
 * automatic start and the tap share one ShootAnim, so both set the same flag.
 */
#include "src/game/players/player_golf_animation.h"

namespace MyAssets::Scripts::GameScene::Player::Animation {

static const engine::TypeRegistration<PlayerGolfAnimation> playerGolfAnimationType{
    "PlayerGolfAnimation", [](auto& t) {
      t.template Base<PlayerAnimation>();
      t.Operation("TapToStartGolfAnimation", &PlayerGolfAnimation::TapToStartGolfAnimation);
    }};

void PlayerGolfAnimation::ShootAnim() {
  PlayerAnimation::ShootAnim();
  Anim().SetBool(IsGolfShot, true);
}

void PlayerGolfAnimation::PlayWinAnim() {
  Anim().SetBool(IsGolfShot, false);
  PlayerAnimation::PlayWinAnim();
}

void PlayerGolfAnimation::PlayLoseAnim() {
  Anim().SetBool(IsGolfShot, false);
  PlayerAnimation::PlayLoseAnim();
}

// Shoots at once: waitTime applies only to the start scheduled on the first frame.
void PlayerGolfAnimation::TapToStartGolfAnimation() {
  ShootAnim();
}

}  // namespace MyAssets::Scripts::GameScene::Player::Animation
