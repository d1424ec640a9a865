/*
 * Tests a countdown that runs one function per physics step and another when the steps are used
 * up. The fixture drives it by hand: a frame of length 0 runs no physics step, and a frame of 0.02
 * s runs exactly one. What the functions do is written to a shared list, which shows both how
 * often and in what order they ran. The countdown's result is not kept, so it is the owner that
 * bounds its life.
 */
#include "engine/reactive/step_countdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/probe.h"

namespace engine::test_support {
namespace {

class StepCountdowns : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineDef def;
    def.echoLog = false;
    engine = std::make_unique<Engine>(def);
    owner = &engine->CreateObject("Owner").AddComponent<Probe>("owner");
    engine->Frame(0);
  }
  // The engine goes first, so that whatever its objects write to the journal on the way out is
  // cleared as well. The journal is shared between tests.
  void TearDown() override {
    engine.reset();
    Probe::Journal().clear();
  }
  // Runs exactly one physics step in a frame of its own.
  void Step() { engine->Frame(0.02f); }

  std::unique_ptr<Engine> engine;
  Probe* owner = nullptr;
  std::vector<std::string> seen;
};

TEST_F(StepCountdowns, EachStepThenCompletionInTheLastStep) {
  StepCountdown(
      *owner, 3,
      [this] {
        seen.push_back("step");
        return true;
      },
      [this] { seen.push_back("done"); });
  EXPECT_TRUE(seen.empty()) << "the first item is the next physics step";
  Step();
  Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"step", "step"}));
  Step();
  // One step more than the countdown has, to show that nothing follows the completion.
  Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"step", "step", "step", "done"}));
}

TEST_F(StepCountdowns, ZeroStepsCompleteBeforeReturning) {
  StepCountdown(
      *owner, 0, [this] { return seen.push_back("step"), true; },
      [this] { seen.push_back("done"); });
  EXPECT_EQ(seen, (std::vector<std::string>{"done"}));
  Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"done"}));
}

TEST_F(StepCountdowns, AStoppedCountdownNeverCompletes) {
  int steps = 0;
  // The step function returns false on its second run, which ends the countdown. Six steps are
  // then more than the five it could have used.
  StepCountdown(
      *owner, 5, [&] { return ++steps < 2; }, [this] { seen.push_back("done"); });
  for (int i = 0; i < 6; ++i)
    Step();
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(seen.empty());
}

TEST_F(StepCountdowns, EndsWithItsOwner) {
  StepCountdown(
      *owner, 2, [this] { return seen.push_back("step"), true; },
      [this] { seen.push_back("done"); });
  engine->Destroy(owner->Object());
  // A frame without a physics step lets the removal finish before the countdown could get its
  // first step.
  engine->Frame(0);
  Step();
  Step();
  EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace engine::test_support
