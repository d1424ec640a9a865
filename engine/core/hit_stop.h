#pragma once
// A hit-stop: `Play` holds the game's clock still (or slows it) for a moment of passing time, so
// the decisive contact of a shot is felt. Everything that runs on game time (physics, animation,
// tweens, delayed calls) waits with it; sound and input do not. Bound by name in scene data (a
// kick controller's `onKick`, say).
#include "engine/core/component.h"

namespace engine {

class HitStop : public Component {
 public:
  float seconds = 0.08f;  // of passing time
  float timeScale = 0;    // the share of it that game time runs at: 0 stops, 0.3 is slow motion

  // Starts it now (a running one starts again). Traced as `time_scale`.
  void Play();
};

}  // namespace engine
