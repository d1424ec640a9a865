/*
 * Keeps the current and last stage numbers and asks the engine for the matching scene.
 * LoadStageOnAppLaunch has to run first, because it sets the mode and the upper limit the other
 * methods work with. The instance behind i() goes back to its defaults on ResetSingletons.
 */
#include "src/core/stage_trans_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "src/core/singletons.h"

StageTransManager& StageTransManager::i() {
  return RunSingleton<StageTransManager>();
}

// The upper limit is applied first and the lower one last, so 1 wins when lastStageNum is 0;
// std::clamp is undefined for such a range.
int StageTransManager::Clamp(int value) const {
  // Below 1 gives 1 even without stages, as the debug screen expects.
  return std::max(1, std::min(value, lastStageNum));
}

void StageTransManager::CurrentStageNum(int value) {
  currentStageNum = Clamp(value);
}

void StageTransManager::LoadStageOnAppLaunch(bool multiScene, int startStageNum, int last) {
  isMultiScene = multiScene;
  if (isMultiScene) {
    engine::Engine* engine = engine::Engine::Current();
    // The argument is replaced: with 6 scenes, index 0 being the start-up scene, the last stage is
    // 5.
    last = (engine ? engine->SceneCount() : 1) - 1;
  }
  lastStageNum = last;
  // Clamp reads lastStageNum, so this follows its assignment.
  currentStageNum = Clamp(startStageNum);
}

void StageTransManager::LoadNextStage() {
  // On stage 5 of 5, Clamp(6) gives 5 and the last stage is loaded again.
  currentStageNum = Clamp(currentStageNum + 1);
  ReLoadStage();
}

void StageTransManager::ReLoadStage() {
  if (engine::Engine* engine = engine::Engine::Current()) {
    // With a single stage scene, index 1 is loaded whatever the stage number is.
    engine->LoadScene(isMultiScene ? currentStageNum : 1);
  }
}

std::vector<std::string> StageTransManager::GetStageNames() const {
  std::vector<std::string> names;
  engine::Engine* engine = engine::Engine::Current();
  for (int n = 1; n <= lastStageNum; ++n) {
    std::string name = std::to_string(n) + "  ";
    if (isMultiScene && engine && engine->GetSceneSource()) {
      name += engine->GetSceneSource()->FileName(n);
    }
    names.push_back(std::move(name));
  }
  return names;
}
