/*
 * Hands a vibration pattern to the browser's navigator.vibrate in Emscripten builds; in other
 * builds both functions just answer false.
 */
#include "engine/platform/device_vibrator.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
bool HasDeviceVibrator() {
  return EM_ASM_INT({ return typeof navigator.vibrate == "function" ? 1 : 0; }) != 0;
}

bool VibrateDevice(std::span<const int> patternMs) {
  // To the browser an empty pattern means cancel, so it is turned away here and a running
  // vibration goes on.
  if (patternMs.empty())
    return false;
  // clang-format off
  return EM_ASM_INT({
    if (typeof navigator.vibrate != "function") return 0;
    var pattern = [];
    for (var k = 0; k < $1; ++k) pattern.push(Math.max(0, HEAP32[($0 >> 2) + k]));
    try {
      return navigator.vibrate(pattern) ? 1 : 0;
    } catch (e) {
      return 0;
    }
  }, patternMs.data(), static_cast<int>(patternMs.size())) != 0;
  // clang-format on
}
#else
bool HasDeviceVibrator() {
  return false;
}

bool VibrateDevice(std::span<const int>) {
  return false;
}
#endif

}  // namespace engine
