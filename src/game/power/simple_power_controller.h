#pragma once
// A power controller that only remembers the selected power (the runner's stages use it).
#include "engine/core/component.h"
#include "src/game/power/i_power_controller.h"

class SimplePowerController : public engine::Component,
                              public MyAssets::Scripts::GameScene::level11::IPowerController {
 public:
  PowerType::Type powerType = PowerType::Type::STRONG;

  void ChangeGoal() override {}
  PowerType::Type GetPowerType() override { return powerType; }
  void SetPowerType(PowerType::Type type) override { powerType = type; }
};
