/*
 * Tracks the stage number and turns it into a scene to load. LoadStageOnAppLaunch has to run
 * first, since it sets the mode and the last stage that the other methods rely on.
 */
#include "src/core/stage_trans_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "src/core/singletons.h"

StageTransManager& StageTransManager::i() {
  return RunSingleton<StageTransManager>();
}

int StageTransManager::Clamp(int value) const {
  // Below 1 gives 1 even without stages, as the debug screen expects.
  return std::max(1, std::min(value, lastStageNum));
}

void StageTransManager::CurrentStageNum(int value) {
  currentStageNum = Clamp(value);
}

void StageTransManager::LoadStageOnAppLaunch(engine::Engine& engine, bool multiScene,
                                             int startStageNum, int last) {
  isMultiScene = multiScene;
  // The count includes the start-up scene: 4 scenes make stage 3 the last, and the `last` passed
  // in is ignored.
  if (isMultiScene)
    last = engine.SceneCount() - 1;
  lastStageNum = last;
  currentStageNum = Clamp(startStageNum);
}

void StageTransManager::LoadNextStage(engine::Engine& engine) {
  // On the last stage the clamp keeps the number, so that stage loads again.
  currentStageNum = Clamp(currentStageNum + 1);
  ReLoadStage(engine);
}

void StageTransManager::ReLoadStage(engine::Engine& engine) {
  // Without several scenes every stage plays in scene 1.
  engine.LoadScene(isMultiScene ? currentStageNum : 1);
}

std::vector<std::string> StageTransManager::GetStageNames(engine::Engine& engine) const {
  std::vector<std::string> names;
  for (int n = 1; n <= lastStageNum; ++n) {
    std::string name = std::to_string(n) + "  ";
    if (isMultiScene && engine.GetSceneSource())
      name += engine.GetSceneSource()->FileName(n);
    names.push_back(std::move(name));
  }
  return names;
}
