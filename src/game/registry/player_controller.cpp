/*
 * Exposes the player's animation reference to scene data, so the registry's handle can be filled
 * there.
 */
#include "src/game/registry/player_controller.h"

#include "engine/core/type_table.h"

namespace MyAssets::Scripts::GameScene::Player {

static const engine::TypeRegistration<PlayerController> playerControllerType{
    "PlayerController",
    [](auto& t) { t.Field("playerAnimation", &PlayerController::playerAnimation); }};

}  // namespace MyAssets::Scripts::GameScene::Player
