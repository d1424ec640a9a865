#pragma once
// The scene registry's handle on the player.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/game/players/player_animation.h"

namespace MyAssets::Scripts::GameScene::Player {

class PlayerController : public engine::Component {
 public:
  engine::Ref<PlayerAnimation> playerAnimation;  // receives win and lose
};

}  // namespace MyAssets::Scripts::GameScene::Player
