#pragma once
// The ground under the cup row: the ball landing on it fails a stage still being played.
#include "engine/core/component.h"

class Ground : public engine::Component {
 public:
  void OnContactBegan(const engine::Contact& contact) override;
};
