#include "engine/core/clock.h"

#include <algorithm>

namespace engine {

FrameSteps Clock::Advance(float elapsedSeconds) {
  FrameSteps steps;
  steps.frameTime = std::clamp(elapsedSeconds, 0.0f, def.maxFrameTime);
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

}  // namespace engine
