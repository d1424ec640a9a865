/*
 * Checks watches, which compare a value once a frame and react to a change, and callbacks run on
 * each physics step. The fixture supplies an engine and an owner component, since both kinds of
 * subscription are tied to an owner. Tests change the value between frames, advance the engine by
 * hand and compare what the reactions recorded.
 */
#include "engine/reactive/watch.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/probe.h"

namespace engine::test_support {
namespace {

constexpr float kStep = 1.0f / 60;

class Watches : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineDef def;
    def.echoLog = false;
    engine = std::make_unique<Engine>(def);
    owner = &engine->CreateObject("Owner").AddComponent<Probe>("owner");
    // One frame passes before each test, so the owner's first frame hook is already behind it.
    engine->Frame(kStep);
  }
  void TearDown() override {
    // The journal is static and outlives the engine. It is cleared last so that nothing written
    // during teardown reaches the next test.
    engine.reset();
    Probe::Journal().clear();
  }
  std::unique_ptr<Engine> engine;
  Probe* owner = nullptr;
  int value = 1;
  std::vector<int> seen;
};

TEST_F(Watches, FirstValueAtOnceThenOncePerFrameOnChange) {
  Watch<int>(
      *owner, [this] { return value; }, [this](const int& v) { seen.push_back(v); });
  // The first value arrives inside the Watch call, before any frame.
  EXPECT_EQ(seen, (std::vector<int>{1}));
  engine->Frame(kStep);
  EXPECT_EQ(seen, (std::vector<int>{1}));  // unchanged: nothing
  value = 2;
  value = 3;
  engine->Frame(kStep);
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));  // the frame's last value, once
  engine->Frame(kStep);
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

TEST_F(Watches, ChangeUndoneBeforeTheWatchPassIsNeverSeen) {
  Watch<int>(
      *owner, [this] { return value; }, [this](const int& v) { seen.push_back(v); });
  value = 5;
  value = 1;
  // The pass compares 1 with the last reported 1; the 5 in between leaves no trace.
  engine->Frame(kStep);
  EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST_F(Watches, SeesChangesMadeByFrameHooksInTheSameFrame) {
  // The probe's first frame hook already ran; a component made now changes the value in its
  // frame hook, which comes before the watch pass.
  struct Changer : Component {
    int* target = nullptr;
    void OnFrame() override { *target += 10; }
  };
  Watch<int>(
      *owner, [this] { return value; }, [this](const int& v) { seen.push_back(v); });
  engine->CreateObject("Changer").AddComponent<Changer>().target = &value;
  engine->Frame(kStep);
  EXPECT_EQ(seen, (std::vector<int>{1, 11}));
}

TEST_F(Watches, PairsStartFromTheFirstChange) {
  std::vector<std::pair<int, int>> pairs;
  WatchPairs<int>(
      *owner, [this] { return value; },
      [&](const int& previous, const int& current) { pairs.emplace_back(previous, current); });
  engine->Frame(kStep);
  // Unlike Watch, the pair form stays silent about the starting value and keeps it as the first
  // "previous", which gives {1, 4} below.
  EXPECT_TRUE(pairs.empty());
  value = 4;
  engine->Frame(kStep);
  value = 9;
  engine->Frame(kStep);
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 4}, {4, 9}}));
}

TEST_F(Watches, KeepRunningWhileTheOwnerIsInactiveAndEndWithIt) {
  Watch<int>(
      *owner, [this] { return value; }, [this](const int& v) { seen.push_back(v); });
  owner->Object().SetActive(false);
  value = 2;
  engine->Frame(kStep);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));

  engine->Destroy(owner->Object());
  // The value is still 2 here, so this frame reports nothing whether or not the watch runs in it.
  engine->Frame(kStep);  // gone at the end of this frame
  value = 3;
  engine->Frame(kStep);
  value = 4;
  engine->Frame(kStep);
  EXPECT_EQ(seen.back(), 2);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Watches, DisposedWatchStops) {
  // The other tests drop the returned Subscription and their watches keep running, so holding it
  // matters only for ending a watch early.
  Subscription s = Watch<int>(
      *owner, [this] { return value; }, [this](const int& v) { seen.push_back(v); });
  EXPECT_TRUE(s.IsActive());
  s.Dispose();
  EXPECT_FALSE(s.IsActive());
  value = 2;
  engine->Frame(kStep);
  EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST_F(Watches, ExceptionInAReactionIsLoggedAndOtherWatchesRun) {
  LogCapture log(engine->GetLog());
  Watch<int>(
      *owner, [this] { return value; },
      [](const int& v) {
        // The value is 1 when Watch reports at once, so the throw waits for the frame's pass. This
        // watch is made before the recording one, which shows that the pass goes on after a
        // failure.
        if (v == 2)
          throw std::runtime_error("bad value");
      });
  Watch<int>(
      *owner, [this] { return value; }, [this](const int& v) { seen.push_back(v); });
  value = 2;
  engine->Frame(kStep);
  EXPECT_TRUE(log.Contains("bad value"));
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(PhysicsStepStream, CountedStreamStopsAfterThatManySteps) {
  struct Case {
    int count;
    int expected;  // calls in 20 frames of 1/60 s: 16 physics steps
  };
  // 20 frames of 1/60 s make about 0.333 s, which holds 16 whole steps of 0.02 s. A negative count
  // sets no limit, 0 never runs, and 40 is not used up.
  for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 0}, Case{-1, 16}, Case{40, 16}}) {
    SCOPED_TRACE(c.count);
    EngineDef def;
    def.echoLog = false;
    Engine engine(def);
    Probe& owner = engine.CreateObject("Owner").AddComponent<Probe>("owner");
    int calls = 0;
    Subscription s = EveryPhysicsStep(
        owner, [&] { ++calls; }, c.count);
    for (int i = 0; i < 20; ++i)
      engine.Frame(kStep);
    EXPECT_EQ(calls, c.expected);
    // A stream that has used up its count is no longer active, and one with count 0 is inactive
    // too.
    EXPECT_EQ(s.IsActive(), c.count < 0 || c.count > 16);
    // The lambda refers to calls, which is destroyed before the engine declared above it, so the
    // stream is ended while calls still exists.
    s.Dispose();
  }
  Probe::Journal().clear();
}

TEST(PhysicsStepStream, RunsInsideTheStepAfterTheComponentsPhysicsHooks) {
  EngineDef def;
  def.echoLog = false;
  Engine engine(def);
  Probe& owner = engine.CreateObject("Owner").AddComponent<Probe>("owner");
  owner.recordSteps = true;
  engine.Frame(kStep);
  Probe::Journal().clear();
  EveryPhysicsStep(owner, [&] {
    Probe::Journal().push_back("stream dt=" + std::to_string(engine.GetClock().DeltaTime()));
  });
  // The 1/60 s carried over from the first frame plus 0.02 s is about 0.037 s: enough for one
  // physics step, not two.
  engine.Frame(0.02f);
  EXPECT_EQ(Probe::Journal(),
            (std::vector<std::string>{"owner:physicsStep", "stream dt=0.020000", "owner:frame"}));
  Probe::Journal().clear();
}

}  // namespace
}  // namespace engine::test_support
