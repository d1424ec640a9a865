#pragma once
// A camera's marker component: it keeps no state and does nothing of its own.
#include "engine/core/component.h"

class CameraController : public engine::Component {
 public:
  void OnFirstFrame() override {}
  void OnFrame() override {}
};
