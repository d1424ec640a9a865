/*
 * Carries the outcome of a stage from game state to screen state. SetScreenAction watches
 * Variables::gameState and calls the handler's hooks; the clear and fail handlers answer OnOpen by
 * setting Variables::screenState, which the screens watch in turn.
 */
#include "src/core/base_state_manager.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/reactive/watch.h"
#include "src/core/variables.h"

void BaseStateManager::SetScreenAction(GameState state) {
  thisState = state;
  auto read = [] { return Variables::gameState.Get(); };
  engine::Watch<GameState>(*this, read, [this](const GameState& value) {
    if (value != thisState)
      return;
    GetLog().Info(engine::NameOf(Variables::gameState.Get()));
    OnOpen();
  });
  engine::WatchPairs<GameState>(*this, read,
                                [this](const GameState& previous, const GameState& current) {
                                  // Leaving the state is what counts here. The clear and fail
                                  // handlers do nothing on it, so the screen state stays until
                                  // other code sets it.
                                  if (previous == thisState && current != thisState)
                                    OnClose();
                                });
}

bool BaseStateManager::IsThisScreen() const {
  return Variables::gameState == thisState;
}

void ClearStateManager::OnOpen() {
  Variables::screenState.Set(GetEngine(), ScreenState::Clear);
  GetLog().Info(engine::NameOf(Variables::gameState.Get()));
}

void FailStateManager::OnOpen() {
  Variables::screenState.Set(GetEngine(), ScreenState::Failed);
}

// No fields are offered, since OnStart sets thisState through SetScreenAction.
static const engine::TypeRegistration<ClearStateManager> clearStateManager{"ClearStateManager",
                                                                           [](auto&) {}};
static const engine::TypeRegistration<FailStateManager> failStateManager{"FailStateManager",
                                                                         [](auto&) {}};
