/*
 * Runs an idle loop until the stage ends: StartAnim asks the derived class for a variant, then
 * schedules itself again by name. Either reaction sets isGameSet and clears the standing flag,
 * which ends the loop.
 */
#include "src/game/audience/standing_idle_animation.h"

#include "engine/core/engine.h"

namespace MyAssets::Scripts::GameScene::Audience {

static const engine::BaseTypeRegistration<StandingIdleAnimation> standingIdleAnimationType{
    "StandingIdleAnimation", [](auto& t) {
      t.template Base<AudienceAnimation>();
      t.Field("isGameSet", &StandingIdleAnimation::isGameSet);
      t.Operation("StartAnim", &StandingIdleAnimation::StartAnim);
    }};

void StandingIdleAnimation::OnFirstFrame() {
  AudienceAnimation::OnFirstFrame();
  Invoke("StartAnim", GetEngine().GetRandom().Range(0.0f, 1.0f));
}

void StandingIdleAnimation::StartAnim() {
  // A turn scheduled before the reaction can still arrive after it; returning here keeps the
  // standing flag clear and schedules no further turn.
  if (isGameSet)
    return;
  Anim().SetBool(IsStanding, true);
  Anim().SetInteger(StandingAnim, NextStandingAnim());
  // The next turn comes 7 to 8 s later, while the first came within 1 s; the random part keeps
  // spectators out of step.
  Invoke("StartAnim", GetEngine().GetRandom().Range(0.0f, 1.0f) + 7.0f);
}

void StandingIdleAnimation::WinAnimation() {
  AudienceAnimation::WinAnimation();
  isGameSet = true;
  Anim().SetBool(IsStanding, false);
}

void StandingIdleAnimation::LoseAnimation() {
  AudienceAnimation::LoseAnimation();
  isGameSet = true;
  Anim().SetBool(IsStanding, false);
}

}  // namespace MyAssets::Scripts::GameScene::Audience
