/*
 * Turns the player's entry into the finish volume into a ClearGame() call on the registry's move
 * controller.
 */
#include "src/game/runner/clear_area.h"

#include <stdexcept>

#include "engine/core/type_table.h"
#include "engine/physics/collider.h"
#include "src/game/registry/service_locator.h"

static const engine::TypeRegistration<ClearArea> clearAreaType{"ClearArea", [](auto&) {}};

void ClearArea::OnTriggerEntered(engine::Collider& other) {
  if (!other.CompareTag("Player"))
    return;
  ServiceLocator* registry = ServiceLocator::i.Get();
  // A missing registry and an empty link both end as null here and raise the same error.
  auto* runner = registry ? registry->iMoveController.Get() : nullptr;
  if (!runner)
    throw std::runtime_error("ClearArea: ServiceLocator.iMoveController is not set");
  runner->ClearGame();
}
