// The vibration service: patterns to the trace and the device, and where a pattern stands in time
// for a device that vibrates only for a given length.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/platform/vibration.h"

namespace engine {
namespace {

TEST(Vibration, APatternIsTracedWithItsFirstPulseAndHandedToTheDevice) {
  Engine engine;
  engine.GetTrace().KeepLines(true);
  VibrationSystem& vibration = engine.GetSystem<VibrationSystem>();
  std::vector<std::vector<int>> felt;
  vibration.device = [&](const std::vector<int>& pattern) { felt.push_back(pattern); };
  vibration.Play({30, 40, -5});
  vibration.Pulse(45);
  vibration.Play({});  // nothing to feel
  ASSERT_EQ(engine.GetTrace().Lines().size(), 2u);
  const auto first = engine::Json::parse(engine.GetTrace().Lines()[0]);
  EXPECT_EQ(first["ev"], "vibrate");
  EXPECT_EQ(first["ms"], 30);
  EXPECT_EQ(first["pattern"], engine::Json::parse("[30, 40, 0]"));
  EXPECT_EQ(engine::Json::parse(engine.GetTrace().Lines()[1])["pattern"],
            engine::Json::parse("[45]"));
  EXPECT_EQ(felt, (std::vector<std::vector<int>>{{30, 40, 0}, {45}}));
  EXPECT_EQ(vibration.PulseCount(), 2);
}

TEST(Vibration, PatternStepSaysWhetherItVibratesAndForHowLongMore) {
  const std::vector<int> pattern{30, 40, 20};
  struct Case {
    int elapsedMs;
    bool on;
    int remainingMs;
  };
  for (const Case& c :
       {Case{0, true, 30}, Case{29, true, 1}, Case{30, false, 40}, Case{69, false, 1},
        Case{70, true, 20}, Case{90, false, 0}, Case{500, false, 0}}) {
    SCOPED_TRACE(c.elapsedMs);
    const PatternStep step = PatternStepAt(pattern, c.elapsedMs);
    EXPECT_EQ(step.on, c.on);
    EXPECT_EQ(step.remainingMs, c.remainingMs);
  }
  // A pause of no length joins the pulses either side; a pattern of nothing is over at once.
  EXPECT_EQ(PatternStepAt({10, 0, 10}, 10).on, true);
  EXPECT_EQ(PatternStepAt({}, 0).remainingMs, 0);
}

}  // namespace
}  // namespace engine
