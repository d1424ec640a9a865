#pragma once
// The device's own vibrator, where the platform has one a program may drive: in the browser, the
// page's `navigator.vibrate` (a phone's motor; desktops' browsers accept the call and do nothing).
#include <span>

namespace engine {

// Whether this build can reach a device vibrator at all.
bool HasDeviceVibrator();

// Starts `patternMs`, milliseconds of vibration and of stillness in turn, beginning with
// vibration; a single pulse is a pattern of one. A pattern started while another runs replaces
// it. False where there is no vibrator or the browser refused (before the player's first touch).
bool VibrateDevice(std::span<const int> patternMs);

}  // namespace engine
