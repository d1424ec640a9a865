#pragma once
// The runner's jump point: the runner (tagged "Player") entering this trigger volume tells the
// registered move controller to jump.
#include "engine/core/component.h"

class CollisionToJump : public engine::Component {
 public:
  void OnTriggerEntered(engine::Collider& other) override;
};
