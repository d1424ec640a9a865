#pragma once
// The idle loop of anyone who stands by until the stage ends: a new idle variant every 7 to 8
// seconds, each on its own rhythm, which a win or a loss ends. What variant comes next is the
// standing figure's own choice.
#include "src/game/audience/audience_animation.h"

namespace MyAssets::Scripts::GameScene::Audience {

class StandingIdleAnimation : public AudienceAnimation {
 public:
  static inline const int IsStanding = engine::Animator::StringToHash("isStanding");
  static inline const int StandingAnim = engine::Animator::StringToHash("standingAnim");
  bool isGameSet = false;  // a win or loss arrived; the idle loop ends at its next turn

  void OnFirstFrame() override;
  void WinAnimation() override;
  void LoseAnimation() override;
  void StartAnim();

 protected:
  virtual int NextStandingAnim() = 0;
};

}  // namespace MyAssets::Scripts::GameScene::Audience
