#pragma once
// Haptic feedback by event: entry `index` of VibrateSettingSO gives the pattern (a single 45 ms
// pulse when it has none), none while the player has switched vibration off. A request repeated
// within 95 ms of the same one is dropped; another event's pattern replaces the running one, so
// that the clear's pattern is felt after the goal's pop of the same frame. The pattern goes to the
// engine's vibration service, which writes it to the trace and hands it to whatever device can
// vibrate (a controller's rumble, a phone's vibrator).
#include "engine/tween/tween.h"

namespace engine {
class Engine;
}

class VibrateManager {
 public:
  VibrateManager() = delete;

  static inline float soundsSec = 0.045f;  // length of one pulse, seconds
  static inline float limitSec = 0.095f;   // window after a pulse in which repeats are dropped

  // The pattern of system sound `index` of VibrateSettingSO, subject to the switch and the window,
  // on `engine`'s vibration service.
  static void Play(engine::Engine& engine, int index);

 private:
  static inline bool isLimitVibration = false;
  static inline int limitIndex = -1;  // the entry whose pattern opened the window
  // Closes the window. It lives in the engine that ran the pulse; a window left open by an engine
  // that has since gone (one test after another) counts as closed.
  static inline engine::Tween limitTimer;
};
