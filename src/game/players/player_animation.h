#pragma once
// The shooting player's animation: it starts the shot (after a wait on its first frame, or from
// the stage's tap button) and plays the win and lose poses, passing the news on to its audience.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/game/audience/audience_animation.h"
#include "src/game/kick/shoot_ball.h"

namespace MyAssets::Scripts::GameScene::Player {

class PlayerAnimation : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;  // the figure's; scene data
  engine::Ref<ShootBall> shootBall;        // the shot starter; scene data
  float waitTime = 0;                      // seconds from the first frame to the shot
  static inline const int IsWin = engine::Animator::StringToHash("isWin");
  static inline const int IsLose = engine::Animator::StringToHash("isLose");
  std::vector<engine::Ref<Audience::AudienceAnimation>> audienceAnimations;  // told in order
  bool isStartAnim = true;  // shoot by itself on the first frame, after waitTime

  virtual void ShootAnim();
  virtual void PlayWinAnim();
  virtual void PlayLoseAnim();

  void OnFirstFrame() override;

 protected:
  engine::Animator& Anim() const;
};

}  // namespace MyAssets::Scripts::GameScene::Player
