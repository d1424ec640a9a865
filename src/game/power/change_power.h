#pragma once
// A zone of the power gauge: when the marker (tagged "SelectUI") enters it, its power becomes the
// stage's power. Leaving changes nothing, so the power is that of the last zone entered.
#include "engine/core/component.h"
#include "src/game/power/power_type.h"

class ChangePower : public engine::Component {
 public:
  PowerType::Type powertype = PowerType::Type::STRONG;

  void OnTriggerEntered(engine::Collider& other) override;
};
