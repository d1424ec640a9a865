/*
 * Replays a recorded run's screen sizes and time steps, one call per engine frame, in frame order.
 */
#include "engine/input/replay_frames.h"

namespace engine {

float ReplayFrames::Next(Engine& engine, float otherwise) {
  const long long frame = engine.GetClock().FrameCount() + 1;
  for (; screen < script.screens.size() && script.screens[screen].frame <= frame; ++screen)
    engine.SetScreenSize(script.screens[screen].width, script.screens[screen].height);
  // Frames count from 1: frame 1 reads entry 0.
  const auto index = static_cast<size_t>(frame - 1);
  return index < script.frameTimes.size() ? script.frameTimes[index] : otherwise;
}

}  // namespace engine
