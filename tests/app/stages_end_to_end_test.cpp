// The shooting stages as the program plays them with the built-in player.
#include <gtest/gtest.h>

#include "stage_loading.h"
#include "support/program_run.h"

namespace stage_testing {
namespace {

std::vector<engine::Json> RunStadium(const std::string& arguments) {
  const testing_support::ProgramRun run = testing_support::Stadium(arguments);
  EXPECT_EQ(run.status, 0) << arguments;
  return testing_support::Lines(run.out);
}

class StagesEndToEnd : public StageFixture {
 protected:
  void SetUp() override { StageFixture::SetUp(); }
  std::string Common() const {
    return "--headless --trace - --assets " + assets.string() + " --data-dir " +
           (root / "data").string();
  }
};

TEST_F(StagesEndToEnd, AutoplayClearsEveryStageInARowWithTheClearScreenEachTime) {
  const int count = static_cast<int>(kStageFiles.size());
  const auto lines = RunStadium(Common() + " --autoplay --stages " + std::to_string(count) +
                                " --seconds " + std::to_string(count * 10));
  std::vector<int> stages;
  int confetti = 0, clearSounds = 0, clearScreens = 0;
  for (const auto& l : lines) {
    if (l["ev"] == "stage_result") {
      EXPECT_EQ(l["result"], "Clear") << l.dump();
      stages.push_back(l["stage"]);
    }
    confetti += l["ev"] == "confetti" && l["action"] == "play";
    clearSounds += l["ev"] == "sound" && l["index"] == 0;
    clearScreens +=
        l["ev"] == "screen_visible" && l["screen"] == "ClearCanvasManager" && l["visible"] == true;
  }
  std::vector<int> expected;
  for (int i = 1; i <= count; ++i)
    expected.push_back(i);
  EXPECT_EQ(stages, expected);
  EXPECT_EQ(confetti, count);
  EXPECT_EQ(clearSounds, count);
  EXPECT_EQ(clearScreens, count);  // the run stops once the last clear screen shows
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["reason"], "stages");
}

TEST_F(StagesEndToEnd, AutoplayFailMissesEveryStageThatCanBeMissed) {
  // Every stage decided by a tap or a touch (the catcher's, by a drag, have tests of their own).
  for (const char* file : {"01_soccer.json", "02_baseball.json", "03_golf.json", "04_pingpong.json",
                           "05_fruits.json", "06_watch_pingpong.json", "14_free_kick_fast.json",
                           "15_baseball_fast.json", "16_cups.json", "17_cup_steps.json"}) {
    const int stage = StageNumberOf(file);
    SCOPED_TRACE("stage " + std::to_string(stage));
    const auto lines = RunStadium(Common() + " --autoplay=fail --stage " + std::to_string(stage) +
                                  " --stages 1 --seconds 30");
    std::vector<std::string> results;
    bool failedScreen = false;
    for (const auto& l : lines) {
      if (l["ev"] == "stage_result") {
        results.push_back(l["result"]);
        EXPECT_EQ(l["stage"], stage);
      }
      failedScreen = failedScreen || (l["ev"] == "screen_visible" &&
                                      l["screen"] == "FailedCanvasManager" && l["visible"] == true);
    }
    EXPECT_EQ(results, std::vector<std::string>{"Failed"});
    EXPECT_TRUE(failedScreen);
  }
}

TEST_F(StagesEndToEnd, EveryStageLeftAloneEndsInAFailWithinItsShotClock) {
  // Nobody touches the screen: each stage ends by itself, as a miss, by the shot clock's 8.5 s at
  // the latest, so a run bounded only by its stage count always comes to an end.
  for (size_t i = 0; i < kStageFiles.size(); ++i) {
    const int stage = static_cast<int>(i) + 1;
    SCOPED_TRACE(kStageFiles[i]);
    const auto lines =
        RunStadium(Common() + " --stage " + std::to_string(stage) + " --stages 1 --seconds 20");
    std::vector<std::string> results;
    for (const auto& l : lines) {
      if (l["ev"] == "stage_result") {
        results.push_back(l["result"]);
        EXPECT_LE(l["seconds"].get<double>(), 8.6);
      }
      EXPECT_FALSE(l["ev"] == "log" && l["level"] != "info") << l.dump();
    }
    EXPECT_EQ(results, std::vector<std::string>{"Failed"});
  }
}

}  // namespace
}  // namespace stage_testing
