#pragma once
// A standing spectator: picks a new idle variant every 7 to 8 seconds, each on its own rhythm,
// until the end of the stage.
#include "src/game/audience_animation.h"

namespace MyAssets::Scripts::GameScene::Audience {

class AudienceStandingAnimation : public AudienceAnimation {
 public:
  static inline const int IsStanding = engine::Animator::StringToHash("isStanding");
  static inline const int StandingAnim = engine::Animator::StringToHash("standingAnim");
  bool isGameSet = false;  // a win or loss arrived; the idle loop ends at its next turn

  void OnFirstFrame() override;
  void WinAnimation() override;
  void LoseAnimation() override;
  void StartAnim();
};

}  // namespace MyAssets::Scripts::GameScene::Audience
