/*
 * Finds and caches the tap receiver, and passes each click on it to the listeners.
 */
#include "src/cup/tap_manager.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"

TapManager* TapManager::i(engine::Engine& engine) {
  // A cached receiver that belongs to another engine counts as none; the search may find nothing,
  // so callers can get null.
  if (!_i || &_i->GetEngine() != &engine) {
    const std::vector<TapManager*> found = engine.FindComponents<TapManager>();
    _i = found.empty() ? nullptr : found.front();
  }
  return _i.Get();
}

void TapManager::OnPointerClick(const engine::PointerEventData&) {
  _onTapped.Call();
}

static const engine::TypeRegistration<TapManager> tapManager{"TapManager", [](auto&) {}};
