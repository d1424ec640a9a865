#pragma once
// A standing spectator: the standing idle loop on a random one of its five variants each turn.
#include "src/game/audience/standing_idle_animation.h"

namespace MyAssets::Scripts::GameScene::Audience {

class AudienceStandingAnimation : public StandingIdleAnimation {
 protected:
  int NextStandingAnim() override;
};

}  // namespace MyAssets::Scripts::GameScene::Audience
