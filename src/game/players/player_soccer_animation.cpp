/*
 * Raises a kicking flag after the inherited shot has begun and lowers it at either end of the
 * stage.
 */
#include "src/game/players/player_soccer_animation.h"

namespace MyAssets::Scripts::GameScene::Player::Animation {

static const engine::TypeRegistration<PlayerSoccerAnimation> playerSoccerAnimationType{
    "PlayerSoccerAnimation", [](auto& t) { t.template Base<PlayerAnimation>(); }};

void PlayerSoccerAnimation::ShootAnim() {
  PlayerAnimation::ShootAnim();
  Anim().SetBool(IsKicking, true);
}

void PlayerSoccerAnimation::PlayWinAnim() {
  // The win flag is set while isKicking is still true; the flag drops last, within the same call.
  PlayerAnimation::PlayWinAnim();
  Anim().SetBool(IsKicking, false);
}

void PlayerSoccerAnimation::PlayLoseAnim() {
  PlayerAnimation::PlayLoseAnim();
  Anim().SetBool(IsKicking, false);
}

}  // namespace MyAssets::Scripts::GameScene::Player::Animation
