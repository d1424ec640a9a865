#pragma once
// The stage's owner of its game-state handlers: sets the stage's starting game state when the
// scene is created and starts the handlers on the first frame.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/core/screen_state.h"

class BaseStateManager;

class StateManager : public engine::Component {
 public:
  engine::Ref<engine::Transform> stateManagerParentTf;
  GameState defaultGameState = GameState::Game;
  std::vector<engine::Ref<BaseStateManager>> baseStateManagers;

  void OnCreated() override;
  void OnFirstFrame() override { SetStateManagers(); }
  void OnFrame() override;
  void SetStateManagers();
};
