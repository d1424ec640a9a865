#include "engine/core/clock.h"

#include <algorithm>

namespace engine {

FrameSteps Clock::Advance(float elapsedSeconds) {
  FrameSteps steps;
  passedTime = std::clamp(elapsedSeconds, 0.0f, def.maxFrameTime);
  steps.frameTime = passedTime;
  if (slowLeft > 0) {
    // The part of the frame inside the slowed time runs at its scale, the rest at full speed.
    const double slowed = std::min<double>(passedTime, slowLeft);
    slowLeft -= slowed;
    steps.frameTime = static_cast<float>(passedTime - slowed + slowed * slowScale);
  }
  frameTime = steps.frameTime;
  time += steps.frameTime;
  ++frameCount;
  accumulator += steps.frameTime;
  // A small tolerance keeps a 1/60 s frame from drifting a step late through rounding.
  constexpr double kEpsilon = 1e-7;
  while (accumulator + kEpsilon >= def.physicsStep &&
         steps.physicsSteps < def.maxPhysicsStepsPerFrame) {
    accumulator -= def.physicsStep;
    ++steps.physicsSteps;
  }
  if (steps.physicsSteps == def.maxPhysicsStepsPerFrame && accumulator > def.physicsStep) {
    // A stall: the world skips the time it cannot catch up, so its clock stays within a step
    // of the frame's instead of trailing it from now on.
    physicsTime += accumulator - def.physicsStep;
    accumulator = def.physicsStep;
  }
  return steps;
}

void Clock::SlowFor(float seconds, float scale) {
  slowLeft = std::max(seconds, 0.0f);
  slowScale = std::clamp(scale, 0.0f, 1.0f);
}

}  // namespace engine
