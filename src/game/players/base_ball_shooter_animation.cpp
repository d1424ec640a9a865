/*
 * Chains the batter to the pitcher's shot: the inherited throw runs first, then the batter readies
 * the swing.
 */
#include "src/game/players/base_ball_shooter_animation.h"

#include "src/game/kick/utils.h"

namespace MyAssets::Scripts::GameScene::Player::Animation {

static const engine::TypeRegistration<BaseBallShooterAnimation> baseBallShooterAnimationType{
    "BaseBallShooterAnimation", [](auto& t) {
      t.template Base<PlayerFruitsShootAnimation>();
      t.Field("playerBaseBallAnimation", &BaseBallShooterAnimation::playerBaseBallAnimation);
    }};

void BaseBallShooterAnimation::ShootAnim() {
  PlayerFruitsShootAnimation::ShootAnim();
  // The batter's hitOnTheVergeTime counts from this call, so moving it shifts the moment the swing
  // is held.
  Required(playerBaseBallAnimation, "BaseBallShooterAnimation", "playerBaseBallAnimation")
      .PlayHitPrepare();
}

}  // namespace MyAssets::Scripts::GameScene::Player::Animation
