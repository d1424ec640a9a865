/*
 * Runs a standing idle loop on a timer that re-arms itself. The first turn comes within a second
 * of the first frame, later ones 7 to 8 seconds apart, until a win or loss sets isGameSet.
 */
#include "src/game/player_standing_animation.h"

#include "engine/core/engine.h"

static const engine::TypeRegistration<PlayerStandingAnimation> playerStandingAnimationType{
    "PlayerStandingAnimation", [](auto& t) {
      t.template Base<MyAssets::Scripts::GameScene::Audience::AudienceAnimation>();
      t.Field("isGameSet", &PlayerStandingAnimation::isGameSet);
      t.Operation("StartAnim", &PlayerStandingAnimation::StartAnim);
    }};

void PlayerStandingAnimation::OnFirstFrame() {
  AudienceAnimation::OnFirstFrame();
  Invoke("StartAnim", GetEngine().GetRandom().Range(0.0f, 1.0f));
}

void PlayerStandingAnimation::StartAnim() {
  // A call already waiting when the game ends still arrives; returning here keeps it from setting
  // isStanding again or re-arming the timer.
  if (isGameSet)
    return;
  Anim().SetBool(IsStanding, true);
  Anim().SetInteger(StandingAnim, 0);
  Invoke("StartAnim", GetEngine().GetRandom().Range(0.0f, 1.0f) + 7.0f);
}

void PlayerStandingAnimation::WinAnimation() {
  AudienceAnimation::WinAnimation();
  isGameSet = true;
  Anim().SetBool(IsStanding, false);
}

void PlayerStandingAnimation::LoseAnimation() {
  AudienceAnimation::LoseAnimation();
  isGameSet = true;
  Anim().SetBool(IsStanding, false);
}
