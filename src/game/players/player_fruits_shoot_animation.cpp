/*
 * Adds a throwing flag around the inherited shot: it goes up after the shot starter is told and
 * comes down before either end pose.
 */
#include "src/game/players/player_fruits_shoot_animation.h"

namespace MyAssets::Scripts::GameScene::Player::Animation {

static const engine::TypeRegistration<PlayerFruitsShootAnimation> playerFruitsShootAnimationType{
    "PlayerFruitsShootAnimation", [](auto& t) { t.template Base<PlayerAnimation>(); }};

void PlayerFruitsShootAnimation::ShootAnim() {
  PlayerAnimation::ShootAnim();
  Anim().SetBool(IsFruitsShoot, true);
}

void PlayerFruitsShootAnimation::PlayWinAnim() {
  // A bool parameter holds until cleared, so it is dropped before the win flag is set.
  Anim().SetBool(IsFruitsShoot, false);
  PlayerAnimation::PlayWinAnim();
}

void PlayerFruitsShootAnimation::PlayLoseAnim() {
  Anim().SetBool(IsFruitsShoot, false);
  PlayerAnimation::PlayLoseAnim();
}

}  // namespace MyAssets::Scripts::GameScene::Player::Animation
