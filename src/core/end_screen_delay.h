#pragma once
#include "src/core/settings_assets.h"

// Seconds before the clear or failed screen shows, read each time one opens.
inline float ScreenDelay(engine::Engine& engine) {
  const DebugSettingSO* debug = DebugSettingSO::Instance(engine);
  return debug && debug->isDelayScreenTrans ? 4.2f : 1.2f;
}
