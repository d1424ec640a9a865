#include "engine/core/clock.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/trace.h"

#include <vector>

namespace engine {
namespace {

TEST(Clock, SixtyHertzFramesGiveFiftyStepsPerSecond) {
  Clock clock;
  int steps = 0;
  for (int i = 0; i < 60; ++i)
    steps += clock.Advance(1.0f / 60).physicsSteps;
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

// The world stays within one step of the frame, with fixed frames, with uneven window frames, and
// after a stall whose time the world cannot catch up; every step's events carry the frame's time.
TEST(Clock, PhysicsStepsKeepTheWorldWithinOneStepOfTheFrame) {
  const struct {
    const char* name;
    std::vector<float> frames;
  } cases[] = {
      {"fixed", std::vector<float>(120, 1.0f / 60)},
      {"uneven", {0.016f, 0.017f, 0.05f, 0.001f, 0.033f, 0.016f, 0.021f, 0.016f}},
      {"stall first", {2.0f, 1.0f / 60, 1.0f / 60, 1.0f / 60, 1.0f / 60, 1.0f / 60}},
      {"stall later", {1.0f / 60, 1.0f / 60, 0.3f, 1.0f / 60, 0.25f, 1.0f / 60, 1.0f / 60}},
  };
  for (const auto& c : cases) {
    Clock clock;
    for (float elapsed : c.frames) {
      const FrameSteps steps = clock.Advance(elapsed);
      const double frame = clock.PreciseTime();
      for (int i = 0; i < steps.physicsSteps; ++i) {
        clock.BeginPhysicsStep();
        const double step = clock.PreciseTime();
        EXPECT_EQ(clock.TimeAtFrame(), frame) << c.name;
        clock.EndPhysicsStep();
        // Only the last of several steps in one frame can be this close.
        if (i == steps.physicsSteps - 1) {
          EXPECT_LE(step, frame + 1e-6) << c.name;
          EXPECT_GT(step, frame - 0.02 - 1e-6) << c.name;
        }
      }
    }
  }
}

// A frame that catches up five steps: what each step writes reads as the frame, not as the time the
// world had reached, so a trace's times never run backwards.
TEST(Clock, TraceLinesOfEveryStepCarryTheFramesTime) {
  Clock clock;
  Trace trace(clock);
  trace.KeepLines(true);
  clock.Advance(1.0f / 60);
  const FrameSteps steps = clock.Advance(0.1f);
  ASSERT_EQ(steps.physicsSteps, 5);
  for (int i = 0; i < steps.physicsSteps; ++i) {
    clock.BeginPhysicsStep();
    trace.Write("step");
    clock.EndPhysicsStep();
  }
  trace.Write("frame");
  ASSERT_EQ(trace.Lines().size(), 6u);
  for (const std::string& line : trace.Lines())
    EXPECT_NEAR(nlohmann::json::parse(line)["t"].get<double>(), 0.117, 1e-9) << line;
}

}  // namespace
}  // namespace engine
