#pragma once
// Haptic pulses, the desktop's stand-in for a phone's vibrator: every pulse goes to the trace, and
// to a game controller's rumble when a windowed run has one.
#include <functional>

#include "engine/core/engine.h"

namespace engine {

class VibrationSystem : public EngineSystem {
 public:
  explicit VibrationSystem(Engine& engine) : engine(engine) {}

  // Starts a pulse of `milliseconds`.
  void Pulse(int milliseconds);
  int PulseCount() const { return pulses; }

  // The rumble; set by a windowed run while a controller is connected.
  std::function<void(int milliseconds)> device;

 private:
  Engine& engine;
  int pulses = 0;
};

}  // namespace engine
