#pragma once
// What the stage's power controller offers to bounces, power zones and the runner.
#include "src/game/power/power_type.h"

namespace MyAssets::Scripts::GameScene::level11 {

class IPowerController {
 public:
  virtual ~IPowerController() = default;
  virtual void ChangeGoal() = 0;                             // apply the current power
  virtual PowerType::Type GetPowerType() = 0;                // the current power
  virtual void SetPowerType(PowerType::Type powerType) = 0;  // make it the current power
};

}  // namespace MyAssets::Scripts::GameScene::level11
