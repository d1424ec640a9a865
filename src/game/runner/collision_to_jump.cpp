/*
 * Relays the player's entry into the jump volume through the registry to the move controller.
 */
#include "src/game/runner/collision_to_jump.h"

#include "engine/core/type_table.h"
#include "engine/physics/collider.h"
#include "src/game/kick/utils.h"
#include "src/game/registry/service_locator.h"

static const engine::TypeRegistration<CollisionToJump> collisionToJumpType{"CollisionToJump",
                                                                           [](auto&) {}};

void CollisionToJump::OnTriggerEntered(engine::Collider& other) {
  if (!other.CompareTag("Player"))
    return;
  ServiceLocator& registry = Required(ServiceLocator::i, "ServiceLocator", "i");
  // With Level14MoveController this only raises a flag; its next OnFrame() starts the jump, and
  // entering again after that has no effect.
  Required(registry.iMoveController, "ServiceLocator", "iMoveController").IsActionTrue();
}
