#pragma once
// Short haptic pulses: 45 ms each, at most one starting in any 95 ms window, none while the
// player has switched vibration off. A pulse goes to the engine's vibration service, which
// writes it to the trace and hands it to whatever device can vibrate (a controller's rumble).
#include "engine/tween/tween.h"

class VibrateManager {
 public:
  VibrateManager() = delete;

  static inline float soundsSec = 0.045f;  // length of one pulse, seconds
  static inline float limitSec = 0.095f;   // window after a pulse in which others are dropped

  // One pulse for system sound `index` of VibrateSettingSO, subject to the switch and the window.
  static void Play(int index);

 private:
  static inline bool isLimitVibration = false;
  // Closes the window. It lives in the engine that ran the pulse; a window left open by an engine
  // that has since gone (one test after another) counts as closed.
  static inline engine::Tween limitTimer;
};
