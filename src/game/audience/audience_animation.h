#pragma once
// Anything that only reacts to the end of a stage (spectators, the batter, a standing player):
// told of a win or a loss, it plays its reaction after its own short random delay.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace MyAssets::Scripts::GameScene::Audience {

class AudienceAnimation : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;  // taken from its own object on the first frame
  static inline const int IsWin = engine::Animator::StringToHash("isWinAudience");
  static inline const int IsLose = engine::Animator::StringToHash("isLoseAudience");
  static inline const int WinAnim = engine::Animator::StringToHash("winAnim");
  static inline const int LoseAnim = engine::Animator::StringToHash("loseAnim");

  void OnFirstFrame() override;
  virtual void WinAnimation();
  virtual void LoseAnimation();

  // Schedule the reaction after a random delay of 0 to 0.3 s, so the crowd is not in unison.
  void WinAnimationFlow();
  void LoseAnimationFlow();

 protected:
  engine::Animator& Anim() const;
};

}  // namespace MyAssets::Scripts::GameScene::Audience
