#pragma once
// Stops the listed components (the movers that carry a goal) once the stage is cleared, so a
// green or a bucket that caught the ball holds it still instead of carrying it on into a fail
// zone while the clear screen comes up.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/ping_pong_mover.h"

class HoldOnClear : public engine::Component {
 public:
  std::vector<engine::Ref<engine::PingPongMover>> movers;

  void OnFrame() override;
};
