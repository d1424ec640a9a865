#include "engine/core/clock.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Clock, SixtyHertzFramesGiveFiftyStepsPerSecond) {
  Clock clock;
  int steps = 0;
  for (int i = 0; i < 60; ++i) steps += clock.Advance(1.0f / 60).physicsSteps;
  EXPECT_EQ(steps, 50);
  EXPECT_NEAR(clock.Time(), 1.0f, 1e-4f);
}

TEST(Clock, StalledFrameIsClampedAndCatchesUpAFewSteps) {
  Clock clock;
  const FrameSteps steps = clock.Advance(5.0f);
  EXPECT_FLOAT_EQ(steps.frameTime, 1.0f / 3);
  EXPECT_LE(steps.physicsSteps, 8);
}

TEST(Clock, DeltaTimeReadsAsTheStepInsideAPhysicsStep) {
  Clock clock;
  clock.Advance(1.0f / 60);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 1.0f / 60);
  clock.BeginPhysicsStep();
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.02f);
  clock.EndPhysicsStep();
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 1.0f / 60);
}

}  // namespace
}  // namespace engine
