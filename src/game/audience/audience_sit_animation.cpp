/*
 * Adds a sitting flag to the common reactions: set with a random idle variant on the first frame,
 * cleared as a win or loss reaction begins.
 */
#include "src/game/audience/audience_sit_animation.h"

#include "engine/core/engine.h"

namespace MyAssets::Scripts::GameScene::Audience {

static const engine::TypeRegistration<AudienceSitAnimation> audienceSitAnimationType{
    "AudienceSitAnimation", [](auto& t) { t.template Base<AudienceAnimation>(); }};

void AudienceSitAnimation::OnFirstFrame() {
  // Must come first, since it fetches the animator that Anim() returns.
  AudienceAnimation::OnFirstFrame();
  Anim().SetBool(IsSit, true);
  Anim().SetInteger(SitAnim, GetEngine().GetRandom().Range(0, 4));
}

void AudienceSitAnimation::WinAnimation() {
  AudienceAnimation::WinAnimation();
  Anim().SetBool(IsSit, false);
}

void AudienceSitAnimation::LoseAnimation() {
  AudienceAnimation::LoseAnimation();
  Anim().SetBool(IsSit, false);
}

}  // namespace MyAssets::Scripts::GameScene::Audience
