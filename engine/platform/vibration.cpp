/*
 * Counts and traces each pulse, then forwards it if device is set.
 */
#include "engine/platform/vibration.h"

namespace engine {

void VibrationSystem::Pulse(int milliseconds) {
  ++pulses;
  engine.GetTrace().Write("vibrate", {{"ms", milliseconds}});
  if (device)
    device(milliseconds);
}

}  // namespace engine
