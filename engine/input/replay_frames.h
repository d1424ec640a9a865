#pragma once
// A replayed recording's frames as a run without a window plays them: each with the screen size
// the recorded run had then and the time step it took.
#include <cstddef>

#include "engine/core/engine.h"
#include "engine/input/input_script.h"

namespace engine {

class ReplayFrames {
 public:
  explicit ReplayFrames(const InputScript& script) : script(script) {}
  // Sets the screen for the engine's next frame and returns that frame's time step: the recorded
  // one, or `otherwise` past the recording.
  float Next(Engine& engine, float otherwise);

 private:
  const InputScript& script;
  size_t screen = 0;  // the next screen line
};

}  // namespace engine
