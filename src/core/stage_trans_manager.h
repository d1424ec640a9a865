#pragma once
// Which stage is being played, and loading stage scenes. Build index 0 is the start-up scene;
// stages follow from 1. Progress is not stored: every run starts at stage 1. The operations that
// load or list scenes do so on the engine they are given.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

class StageTransManager {
 public:
  static StageTransManager& i();

  int currentStageNum = 1;
  int lastStageNum = 0;
  bool isMultiScene = false;

  int CurrentStageNum() const { return currentStageNum; }
  void CurrentStageNum(int value);  // clamped to 1..lastStageNum

  // With several scenes, the last stage is the engine's last scene.
  void LoadStageOnAppLaunch(engine::Engine& engine, bool isMultiScene, int startStageNum,
                            int lastStageNum);
  void LoadNextStage(engine::Engine& engine);
  void ReLoadStage(engine::Engine& engine);
  std::vector<std::string> GetStageNames(engine::Engine& engine) const;

 private:
  int Clamp(int value) const;
};
