#pragma once
// The shooting player's animation: it starts the shot and plays the win and lose poses.
#include "engine/core/component.h"

namespace MyAssets::Scripts::GameScene::Player {

class PlayerAnimation : public engine::Component {
 public:
  virtual void ShootAnim() = 0;
  virtual void PlayWinAnim() = 0;
  virtual void PlayLoseAnim() = 0;
};

}  // namespace MyAssets::Scripts::GameScene::Player
