#pragma once
// Haptic feedback, the desktop's stand-in for a phone's vibrator: every pattern goes to the trace,
// and to a game controller's rumble or the device's own vibrator when a windowed run has one.
#include <functional>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class VibrationSystem : public EngineSystem {
 public:
  explicit VibrationSystem(Engine& engine) : engine(engine) {}

  // Starts `patternMs`: milliseconds of vibration and of stillness in turn, beginning with
  // vibration (a single pulse is a pattern of one). A pattern started while another runs replaces
  // it. Negative lengths count as 0; an empty pattern does nothing.
  void Play(const std::vector<int>& patternMs);
  // A single pulse of `milliseconds`.
  void Pulse(int milliseconds) { Play({milliseconds}); }
  int PulseCount() const { return pulses; }

  // Where the pattern is felt; set by a windowed run (a controller's rumble, a phone's vibrator).
  std::function<void(const std::vector<int>& patternMs)> device;

 private:
  Engine& engine;
  int pulses = 0;
};

// Where `patternMs` stands `elapsedMs` after it started: whether it vibrates, and for how many
// milliseconds more it stays so (0 once the pattern is over). A device that can only vibrate for a
// given time (a controller's rumble) follows a pattern with this.
struct PatternStep {
  bool on = false;
  int remainingMs = 0;
};
PatternStep PatternStepAt(const std::vector<int>& patternMs, int elapsedMs);

}  // namespace engine
