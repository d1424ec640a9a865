#pragma once
// What goals and fail zones reach through the scene registry when a stage ends.
#include "src/game/players/player_animation.h"

namespace StageEnd {

// The registered player's animation; a missing registry, player or animation stops the caller
// with an error naming `caller`, which the engine logs.
MyAssets::Scripts::GameScene::Player::PlayerAnimation& PlayerAnimation(const char* caller);

}  // namespace StageEnd
