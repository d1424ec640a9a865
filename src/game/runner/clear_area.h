#pragma once
// The runner level's finish: the runner (tagged "Player") entering the trigger volume tells the
// registered move controller that the run is cleared.
#include "engine/core/component.h"

class ClearArea : public engine::Component {
 public:
  void OnTriggerEntered(engine::Collider& other) override;
};
