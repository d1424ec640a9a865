/*
 * Runs the idle loop as a chain of delayed calls: the first frame schedules StartAnim within about
 * a second, so spectators start out of step, and each StartAnim picks a variant and schedules the
 * next. A win or loss sets isGameSet, which breaks the chain.
 */
#include "src/game/audience_standing_animation.h"

#include "engine/core/engine.h"

namespace MyAssets::Scripts::GameScene::Audience {

static const engine::TypeRegistration<AudienceStandingAnimation> audienceStandingAnimationType{
    "AudienceStandingAnimation", [](auto& t) {
      t.template Base<AudienceAnimation>();
      t.Field("isGameSet", &AudienceStandingAnimation::isGameSet);
      t.Operation("StartAnim", &AudienceStandingAnimation::StartAnim);
    }};

void AudienceStandingAnimation::OnFirstFrame() {
  AudienceAnimation::OnFirstFrame();
  Invoke("StartAnim", GetEngine().GetRandom().Range(0.0f, 1.0f));
}

void AudienceStandingAnimation::StartAnim() {
  // A call scheduled before the stage ended may still arrive; returning here leaves isStanding
  // false and schedules no successor.
  if (isGameSet)
    return;
  engine::Random& random = GetEngine().GetRandom();
  Anim().SetBool(IsStanding, true);
  Anim().SetInteger(StandingAnim, random.Range(0, 5));
  Invoke("StartAnim", random.Range(0.0f, 1.0f) + 7.0f);
}

void AudienceStandingAnimation::WinAnimation() {
  AudienceAnimation::WinAnimation();
  isGameSet = true;
  Anim().SetBool(IsStanding, false);
}

void AudienceStandingAnimation::LoseAnimation() {
  AudienceAnimation::LoseAnimation();
  isGameSet = true;
  Anim().SetBool(IsStanding, false);
}

}  // namespace MyAssets::Scripts::GameScene::Audience
