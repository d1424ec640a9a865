#pragma once
#include "src/core/settings_assets.h"

// Seconds before the clear or failed screen shows, read each time one opens.
inline float ScreenDelay() {
  const DebugSettingSO* debug = DebugSettingSO::Instance();
  return debug && debug->isDelayScreenTrans ? 4.2f : 1.2f;
}
