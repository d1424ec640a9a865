#pragma once
// A player who only stands by (a teammate, a catcher): the standing idle loop of a spectator,
// always on its first idle variant.
#include "src/game/audience_animation.h"

class PlayerStandingAnimation : public MyAssets::Scripts::GameScene::Audience::AudienceAnimation {
 public:
  static inline const int IsStanding = engine::Animator::StringToHash("isStanding");
  static inline const int StandingAnim = engine::Animator::StringToHash("standingAnim");
  bool isGameSet = false;  // a win or loss arrived; the idle loop ends at its next turn

  void OnFirstFrame() override;
  void WinAnimation() override;
  void LoseAnimation() override;
  void StartAnim();
};
