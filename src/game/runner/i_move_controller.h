#pragma once
// What the runner offers to its jump point and finish area.
namespace MyAssets::Scripts::GameScene::Level14 {

class IMoveController {
 public:
  virtual ~IMoveController() = default;
  virtual void StartRun() = 0;
  virtual void ClearGame() = 0;
  virtual void IsActionTrue() = 0;
  virtual void ChangePower() = 0;
  virtual void ActionFlow() = 0;
  virtual void ActionEnd() = 0;
};

}  // namespace MyAssets::Scripts::GameScene::Level14
