/*
 * Follows the references from the scene's registry to its player controller and on to that
 * player's animation, throwing at the first one that is unset. A caller therefore gets either a
 * usable reference or an error that begins with its own name.
 */
#include "src/game/goals/stage_end.h"

#include <stdexcept>
#include <string>

#include "src/game/registry/service_locator.h"

namespace StageEnd {

MyAssets::Scripts::GameScene::Player::PlayerAnimation& PlayerAnimation(const char* caller) {
  ServiceLocator* registry = ServiceLocator::i.Get();
  if (!registry)
    throw std::runtime_error(std::string(caller) + ": the scene has no ServiceLocator");
  auto* player = registry->playerController.Get();
  if (!player)
    throw std::runtime_error(std::string(caller) + ": ServiceLocator.playerController is not set");
  auto* animation = player->playerAnimation.Get();
  if (!animation) {
    throw std::runtime_error(std::string(caller) + ": PlayerController.playerAnimation is not set");
  }
  return *animation;
}

}  // namespace StageEnd
