/*
 * Supplies the variant number that the inherited idle loop asks for at each turn.
 */
#include "src/game/audience/audience_standing_animation.h"

#include "engine/core/engine.h"

namespace MyAssets::Scripts::GameScene::Audience {

static const engine::TypeRegistration<AudienceStandingAnimation> audienceStandingAnimationType{
    "AudienceStandingAnimation", [](auto& t) { t.template Base<StandingIdleAnimation>(); }};

int AudienceStandingAnimation::NextStandingAnim() {
  // Gives 0 to 4, and may repeat the previous variant.
  return GetEngine().GetRandom().Range(0, 5);
}

}  // namespace MyAssets::Scripts::GameScene::Audience
