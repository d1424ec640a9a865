#pragma once
// Which stage is being played, and loading stage scenes. Build index 0 is the start-up scene;
// stages follow from 1. Progress is not stored: every run starts at stage 1.
#include <string>
#include <vector>

class StageTransManager {
 public:
  static StageTransManager& i();

  int currentStageNum = 1;
  int lastStageNum = 0;
  bool isMultiScene = false;

  int CurrentStageNum() const { return currentStageNum; }
  void CurrentStageNum(int value);  // clamped to 1..lastStageNum

  void LoadStageOnAppLaunch(bool isMultiScene, int startStageNum, int lastStageNum);
  void LoadNextStage();
  void ReLoadStage();
  std::vector<std::string> GetStageNames() const;

 private:
  int Clamp(int value) const;
};
