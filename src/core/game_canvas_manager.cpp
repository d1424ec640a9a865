/*
 * Shows the running stage's number and its retry button. A watch on the current stage number
 * updates the label; while a scene load is pending it only sets a flag, and OnSceneLoaded updates
 * the label instead. OnSceneLoaded also shows or hides the overlay by the debug setting.
 */
#include "src/core/game_canvas_manager.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/reactive/watch.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "src/core/settings_assets.h"
#include "src/core/stage_trans_manager.h"
#include "src/core/variables.h"

void GameCanvasManager::OnStart() {
  i = this;
  SetScreenAction(ScreenState::Game);
  engine::Watch<int>(
      *this, [] { return StageTransManager::i().currentStageNum; },
      [this](const int& stageNum) {
        // The number of a stage still to load (NEXT asked for it) waits for that stage, so the
        // old stage is never shown under the new number.
        if (GetEngine().IsLoadPending())
          numberWaitsForLoad = true;
        else
          ShowStageNumText(stageNum);
      });
  ShowScreen(true);
  if (retryButton)
    retryButton->onClick.AddListener([this] { OnClickRetryButton(); });
}

void GameCanvasManager::ShowStageNumText(int stageNum) {
  if (!stageNumText)
    return;
  // Sixteen bytes hold any 32-bit int with its sign. Three digits are the least shown: 7 gives
  // "LEVEL 007", 1234 keeps all four.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", stageNum);
  stageNumText->text = std::string("LEVEL ") + digits;
}

void GameCanvasManager::OnClickRetryButton() {
  // A press after the stage has ended does nothing.
  if (Variables::screenState == ScreenState::Game)
    ReLoadScene();
}

void GameCanvasManager::OnSceneLoaded() {
  if (numberWaitsForLoad) {
    numberWaitsForLoad = false;
    // Reads the number afresh, so several changes during one load show only the last.
    ShowStageNumText(StageTransManager::i().currentStageNum);
  }
  DebugSettingSO* debug = DebugSettingSO::Instance(GetEngine());
  ShowScreen(!(debug && debug->hideGameCanvas));
}

static const engine::TypeRegistration<GameCanvasManager> gameCanvasManager{
    "GameCanvasManager", [](auto& t) {
      t.template Base<BaseCanvasManager>();
      t.Field("stageNumText", &GameCanvasManager::stageNumText);
      t.Field("retryButton", &GameCanvasManager::retryButton);
      t.Operation("OnClickRetryButton", &GameCanvasManager::OnClickRetryButton);
    }};
