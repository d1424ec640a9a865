#pragma once
// An engine for a test built in code, and frames run on it.
#include <cmath>

#include "engine/core/engine.h"

namespace testing_support {

// An engine whose log is kept, not echoed to standard error.
inline engine::EngineDef QuietEngine() {
  engine::EngineDef def;
  def.echoLog = false;
  return def;
}

// Runs whole 1/60 s frames for about `seconds` of game time.
inline void RunSeconds(engine::Engine& engine, float seconds) {
  const int frames = static_cast<int>(std::lround(seconds * 60));
  for (int i = 0; i < frames; ++i)
    engine.Frame(1.0f / 60);
}

}  // namespace testing_support
