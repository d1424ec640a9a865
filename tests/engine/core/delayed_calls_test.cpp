#include <gtest/gtest.h>

#include "engine/core/type_table.h"
#include "project_fixture.h"

namespace engine::test_support {
namespace {

using Strings = std::vector<std::string>;
using json = engine::Json;

// Systems that count their passes after the frame hooks; the second is made on first use by a
// delayed call.
struct CountingSystem : EngineSystem {
  explicit CountingSystem(Engine&) {}
  void RunTweens(float) override { ++passes; }
  int passes = 0;
};
struct MadeLaterSystem : EngineSystem {
  explicit MadeLaterSystem(Engine&) {}
  void RunWatches() override { ++passes; }
  int passes = 0;
};

class SystemMaker : public Component {
 public:
  void Make() { GetEngine().GetSystem<MadeLaterSystem>(); }
};
static const TypeRegistration<SystemMaker> systemMaker{
    "SystemMaker", [](auto& t) { t.Operation("Make", &SystemMaker::Make); }};

class DelayedCallsByName : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    AddScene("00_one.json", json::array({{{"name", "A"}, {"components", {ProbeJson("a")}}},
                                         {{"name", "B"}, {"components", {ProbeJson("b")}}}}));
    Start();
    Probe::Journal().clear();
  }
  // The number of whole frames after which `label` first ticked; -1 when it never did.
  int FramesUntilTick(const std::string& label, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      Frames(1);
      for (const auto& e : Probe::EntriesOf(label)) {
        if (e == "Tick")
          return frame;
      }
    }
    return -1;
  }
};

TEST_F(DelayedCallsByName, RunInTheFirstFrameThatReachesTheirTime) {
  // Made at t = 1/60; due at 1/60 + 0.25 = 16/60, which the 15th frame after reaches.
  Get<Probe>("/A")->Invoke("Tick", 0.25f);
  EXPECT_EQ(FramesUntilTick("a", 30), 15);
}

TEST_F(DelayedCallsByName, ZeroDelayRunsAfterTheFrameHooksOfTheSameFrame) {
  Get<Probe>("/A")->Invoke("Tick", 0);
  Frames(1);
  EXPECT_EQ(Probe::EntriesOf("a"), (Strings{"frame", "Tick"}));
}

TEST_F(DelayedCallsByName, EqualTimesRunInTheOrderTheyWereMade) {
  Get<Probe>("/B")->Invoke("Tick", 0.1f);
  Get<Probe>("/A")->Invoke("Tick", 0.1f);
  Frames(10);
  Strings ticks;
  for (const auto& e : Probe::Journal()) {
    if (e.ends_with(":Tick"))
      ticks.push_back(e);
  }
  EXPECT_EQ(ticks, (Strings{"b:Tick", "a:Tick"}));
}

TEST_F(DelayedCallsByName, AreDroppedWithTheirComponentOrOnCancel) {
  Get<Probe>("/A")->Invoke("Tick", 0.1f);
  Get<Probe>("/B")->Invoke("Tick", 0.1f);
  engine->Destroy(*Find("/A"));
  Get<Probe>("/B")->CancelInvoke();
  Frames(1);
  EXPECT_EQ(engine->GetDelayedCalls().PendingCount(), 0);
  Frames(20);
  for (const auto& e : Probe::Journal())
    EXPECT_FALSE(e.ends_with(":Tick")) << e;
}

TEST_F(DelayedCallsByName, UnknownOperationIsReportedAndNothingIsQueued) {
  EXPECT_FALSE(engine->GetDelayedCalls().Add(*Get<Probe>("/A"), "NoSuchOperation", 0));
  EXPECT_TRUE(LogHas(LogLevel::Error, "Probe.NoSuchOperation on /A"));
  EXPECT_EQ(engine->GetDelayedCalls().PendingCount(), 0);
}

TEST_F(DelayedCallsByName, CallThatMakesASystemDoesNotDisturbTheSystemsPass) {
  // Delayed calls run between the systems before and after their order, while the engine walks
  // its systems; a system made then joins from the next frame.
  CountingSystem& counting = engine->GetSystem<CountingSystem>();
  auto& maker = Find("/A")->AddComponent<SystemMaker>();
  maker.Invoke("Make", 0);
  Frames(1);
  auto* made = engine->FindSystem<MadeLaterSystem>();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(counting.passes, 1);
  EXPECT_EQ(made->passes, 0);
  Frames(1);
  EXPECT_EQ(counting.passes, 2);
  EXPECT_EQ(made->passes, 1);
}

}  // namespace
}  // namespace engine::test_support
