#include "engine/core/clock.h"

#include <gtest/gtest.h>

#include "engine/core/json.h"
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
    EXPECT_NEAR(engine::Json::parse(line)["t"].get<double>(), 0.117, 1e-9) << line;
}

// A slowed stretch counts passing time, whatever the frames: the frame it ends in runs the rest of
// its time at full speed, a paused frame passes none of it, and a later call replaces it.
TEST(Clock, SlowedTimeRunsAtItsScaleForThePassingTimeGiven) {
  struct Case {
    const char* name;
    float seconds, scale;
    std::vector<float> frames;
    std::vector<float> frameTimes;  // game seconds each frame stands for
  };
  const float f = 1.0f / 60;
  const Case cases[] = {
      {"a stop of 0.08 s at 60 Hz",
       0.08f,
       0,
       {f, f, f, f, f, f},
       {0, 0, 0, 0, f - (0.08f - 4 * f), f}},
      {"a slow motion",
       0.05f,
       0.3f,
       {0.02f, 0.02f, 0.02f, 0.02f},
       {0.006f, 0.006f, 0.01f * 0.3f + 0.01f, 0.02f}},
      {"paused frames pass none of it", 0.03f, 0, {0, 0, 0.02f, 0, 0.02f}, {0, 0, 0, 0, 0.01f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clock clock;
    clock.SlowFor(c.seconds, c.scale);
    EXPECT_FLOAT_EQ(clock.TimeScale(), c.scale);
    for (size_t i = 0; i < c.frames.size(); ++i) {
      EXPECT_NEAR(clock.Advance(c.frames[i]).frameTime, c.frameTimes[i], 1e-6f) << i;
      EXPECT_FLOAT_EQ(clock.PassedTime(), c.frames[i]);
    }
    EXPECT_FLOAT_EQ(clock.TimeScale(), 1);
  }
  Clock clock;
  clock.SlowFor(1, 0);
  clock.Advance(0.5f);
  clock.SlowFor(0.1f, 0.5f);
  EXPECT_NEAR(clock.Advance(0.2f).frameTime, 0.15f, 1e-6f);
  EXPECT_NEAR(clock.Time(), 0.15f, 1e-6f);
}

}  // namespace
}  // namespace engine
