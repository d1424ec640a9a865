/*
 * Drives the base course of a shooting player: the first frame may schedule ShootAnim, which hands
 * over to the shot starter, and the win or lose call later sets the figure's pose and informs the
 * audience. Subclasses wrap these steps with their own animator parameters.
 */
#include "src/game/players/player_animation.h"

#include "src/game/kick/utils.h"

namespace MyAssets::Scripts::GameScene::Player {

static const engine::TypeRegistration<PlayerAnimation> playerAnimationType{
    "PlayerAnimation", [](auto& t) {
      t.Field("animator", &PlayerAnimation::animator);
      t.Field("shootBall", &PlayerAnimation::shootBall);
      t.Field("waitTime", &PlayerAnimation::waitTime);
      t.Field("audienceAnimations", &PlayerAnimation::audienceAnimations);
      t.Field("isStartAnim", &PlayerAnimation::isStartAnim);
      // A pointer to a virtual method calls the override, so these three entries also serve the
      // subclasses.
      t.Operation("ShootAnim", &PlayerAnimation::ShootAnim);
      t.Operation("PlayWinAnim", &PlayerAnimation::PlayWinAnim);
      t.Operation("PlayLoseAnim", &PlayerAnimation::PlayLoseAnim);
    }};

engine::Animator& PlayerAnimation::Anim() const {
  return Required(animator, "PlayerAnimation", "animator");
}

void PlayerAnimation::OnFirstFrame() {
  // With isStartAnim off, nothing is scheduled here and the shot needs another caller.
  if (isStartAnim)
    Invoke("ShootAnim", waitTime);
}

void PlayerAnimation::ShootAnim() {
  Required(shootBall, "PlayerAnimation", "shootBall").StartKickWait();
}

void PlayerAnimation::PlayWinAnim() {
  Anim().SetBool(IsWin, true);
  // Empty audience slots are skipped.
  for (const auto& audience : audienceAnimations) {
    if (audience)
      audience->WinAnimationFlow();
  }
  // The half turn about the vertical axis: the player faces world -z, towards the camera.
  GetTransform().SetRotation(engine::Quaternion(0, 0, 1, 0));
}

// The audience hears of the loss before the player's own flag is set, the reverse of a win, and
// the player is not turned.
void PlayerAnimation::PlayLoseAnim() {
  for (const auto& audience : audienceAnimations) {
    if (audience)
      audience->LoseAnimationFlow();
  }
  Anim().SetBool(IsLose, true);
}

}  // namespace MyAssets::Scripts::GameScene::Player
