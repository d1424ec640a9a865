#pragma once
// The base of the game-state handlers of a stage: like a screen, but watching
// Variables::gameState, and logging the state it enters.
#include "engine/core/component.h"
#include "src/core/screen_state.h"

class BaseStateManager : public engine::Component {
 public:
  GameState thisState = GameState::Game;

  void SetScreenAction(GameState state);
  void Init() {}
  bool IsThisScreen() const;

  virtual void OnStart() = 0;
  virtual void OnUpdate() = 0;
  virtual void OnOpen() = 0;
  virtual void OnClose() = 0;
  virtual void OnInitialize() {}
};

// Turns a cleared game state into the clear screen.
class ClearStateManager : public BaseStateManager {
 public:
  void OnStart() override { SetScreenAction(GameState::Clear); }
  void OnUpdate() override {}
  void OnOpen() override;
  void OnClose() override {}
  void OnInitialize() override {}
};

// Turns a failed game state into the failed screen.
class FailStateManager : public BaseStateManager {
 public:
  void OnStart() override { SetScreenAction(GameState::Fail); }
  void OnUpdate() override {}
  void OnOpen() override;
  void OnClose() override {}
  void OnInitialize() override {}
};
