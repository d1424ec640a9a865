#pragma once
// The bouncing-ball stage's power controller: it remembers the power the gauge selected and, when
// asked, hands the bounce the kick controller of that power, each aimed at its own target.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/game/bat/bounce.h"
#include "src/game/kick/kick_controller.h"
#include "src/game/power/i_power_controller.h"

class PowerController : public engine::Component,
                        public MyAssets::Scripts::GameScene::level11::IPowerController {
 public:
  engine::Ref<Bounce> bounce;  // the bounce whose good kick is chosen
  engine::Ref<KickController> strongKickController;
  engine::Ref<KickController> littleStrongKickController;
  engine::Ref<KickController> normalKickController;
  engine::Ref<KickController> littleWeekKickController;
  engine::Ref<KickController> weekKickController;
  PowerType::Type powertype = PowerType::Type::STRONG;

  // The bounce kicks with the current power's controller; DESIGNER leaves it as it was.
  void ChangeGoal() override;
  PowerType::Type GetPowerType() override { return powertype; }
  void SetPowerType(PowerType::Type type) override { powertype = type; }
};
