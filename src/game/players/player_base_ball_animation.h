#pragma once
// The batter: readies the swing when the pitcher pitches, holds it at the verge of the hit
// ("MovingSpeed" 0) and completes it at the player's first touch from then on.
#include "src/game/audience/audience_animation.h"

class PlayerBaseBallAnimation : public MyAssets::Scripts::GameScene::Audience::AudienceAnimation {
 public:
  static inline const int IsStanding = engine::Animator::StringToHash("isStanding");
  static inline const int Shot = engine::Animator::StringToHash("Shot");
  static inline const int MovingSpeed = engine::Animator::StringToHash("MovingSpeed");
  float hitOnTheVergeTime = 0;  // seconds from the pitch to the hold at the verge
  bool nowSwing = false;        // the verge was reached; a touch completes the swing

  void OnFirstFrame() override;
  void OnFrame() override;
  void WinAnimation() override;
  void LoseAnimation() override;
  void PlayHitPrepare();
  void HitOnTheVerge();
};
