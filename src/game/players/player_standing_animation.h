#pragma once
// A player who only stands by (a teammate, a catcher): the standing idle loop of a spectator,
// always on its first idle variant.
#include "src/game/audience/standing_idle_animation.h"

class PlayerStandingAnimation
    : public MyAssets::Scripts::GameScene::Audience::StandingIdleAnimation {
 protected:
  int NextStandingAnim() override { return 0; }
};
