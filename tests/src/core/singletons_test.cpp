#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "src/core/save_data.h"
#include "src/core/singletons.h"
#include "src/core/stage_trans_manager.h"
#include "src/core/variables.h"

// A game left mid-run (a stage cleared, progress and coins changed) starts over as a new
// process would, from the one reset every test uses between games.
TEST(Singletons, ResetStartsEveryValueOver) {
  engine::Engine engine{engine::EngineDef{.echoLog = false}};
  Variables::screenState.Set(engine, ScreenState::Clear);
  Variables::gameState.Set(engine, GameState::Fail);
  StageTransManager::i().lastStageNum = 7;
  StageTransManager::i().currentStageNum = 5;
  StageTransManager::i().isMultiScene = true;
  SaveData::i().coinCount = 40;
  SaveData::i().isOffSE = true;

  ResetSingletons();

  EXPECT_EQ(Variables::screenState.Get(), ScreenState::Game);
  EXPECT_EQ(Variables::gameState.Get(), GameState::Game);
  EXPECT_EQ(StageTransManager::i().currentStageNum, 1);
  EXPECT_EQ(StageTransManager::i().lastStageNum, 0);
  EXPECT_FALSE(StageTransManager::i().isMultiScene);
  EXPECT_EQ(SaveData::i().ToJson(), SaveData{}.ToJson());
}
