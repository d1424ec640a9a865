#pragma once
// A seated spectator: sits with a random idle variant until the end of the stage, then stands
// for the reaction.
#include "src/game/audience/audience_animation.h"

namespace MyAssets::Scripts::GameScene::Audience {

class AudienceSitAnimation : public AudienceAnimation {
 public:
  static inline const int IsSit = engine::Animator::StringToHash("isSit");
  static inline const int SitAnim = engine::Animator::StringToHash("sitAnim");

  void OnFirstFrame() override;
  void WinAnimation() override;
  void LoseAnimation() override;
};

}  // namespace MyAssets::Scripts::GameScene::Audience
