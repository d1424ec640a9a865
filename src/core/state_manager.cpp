/*
 * Collects the game-state handlers found under stateManagerParentTf, starts them and passes each
 * frame on to them. The list is built once in OnCreated, so a handler added under the parent later
 * is not driven.
 */
#include "src/core/state_manager.h"

#include "engine/core/type_table.h"
#include "src/core/base_state_manager.h"
#include "src/core/variables.h"

void StateManager::OnCreated() {
  baseStateManagers.clear();
  if (engine::Transform* root = stateManagerParentTf.Get()) {
    for (BaseStateManager* handler : root->Object().GetComponentsInChildren<BaseStateManager>()) {
      baseStateManagers.emplace_back(handler);
    }
  }
  Variables::gameState.Set(GetEngine(), defaultGameState);
}

void StateManager::SetStateManagers() {
  for (auto& handler : baseStateManagers) {
    if (!handler)
      continue;
    // Each handler gets Init and OnStart together, so OnStart cannot count on later handlers
    // having had Init.
    handler->Init();
    handler->OnStart();
  }
}

void StateManager::OnFrame() {
  for (auto& handler : baseStateManagers) {
    if (handler)
      handler->OnUpdate();
  }
}

static const engine::TypeRegistration<StateManager> stateManager{
    "StateManager", [](auto& t) {
      t.Field("stateManagerParentTf", &StateManager::stateManagerParentTf);
      t.Field("defaultGameState", &StateManager::defaultGameState);
    }};
