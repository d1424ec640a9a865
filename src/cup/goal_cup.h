#pragma once
// The goal at the end of the cup row: the ball falling into its trigger clears the stage.
#include "engine/core/component.h"

class GoalCup : public engine::Component {
 public:
  void OnTriggerEntered(engine::Collider& other) override;
};
