#include <gtest/gtest.h>

#include <cstdlib>

#include "stage_loading.h"

namespace stage_testing {
namespace {

class Stages : public StageFixture {
 protected:
  void Restart() {
    TearDown();
    SetUp();
  }
};

// Each stage under the built-in player: the clearing input clears it; the missing input fails
// every stage that gives the player a choice, and the others clear all the same.
TEST_F(Stages, TheBuiltInPlayerClearsEachStageAndMissesWhereItCan) {
  struct Case {
    std::string file;
    std::string whenMissed;
  };
  const Case cases[] = {
      {"01_soccer.json", "Clear"},         {"03_golf.json", "Clear"},
      {"04_pingpong.json", "Failed"},      {"05_fruits.json", "Clear"},
      {"06_watch_pingpong.json", "Clear"},
  };
  for (const Case& c : cases) {
    const auto at = std::find(kStageFiles.begin(), kStageFiles.end(), c.file);
    ASSERT_NE(at, kStageFiles.end()) << c.file;
    const int n = static_cast<int>(at - kStageFiles.begin()) + 1;
    for (Autoplay::Mode mode : {Autoplay::Mode::Clear, Autoplay::Mode::Fail}) {
      const bool clear = mode == Autoplay::Mode::Clear;
      SCOPED_TRACE(c.file + (clear ? " clear" : " fail"));
      StartAtStage(n, mode);
      EXPECT_EQ(RunToResult(10), clear ? "Clear" : c.whenMissed);
      EXPECT_TRUE(LogTexts("error").empty()) << LogTexts("error").front();
      // The result screen's button moves on: next after a clear, restart after a miss.
      Seconds(2.5);
      const auto loads = Events("scene_loaded");
      EXPECT_EQ(loads.back()["index"], n + (Events("stage_result").front()["result"] == "Clear" &&
                                                    n < static_cast<int>(kStageFiles.size())
                                                ? 1
                                                : 0));
      Restart();
    }
  }
}

TEST_F(Stages, ABallThatMissesEverythingStillEndsTheStage) {
  // The golf shot aimed far off the green, at a tree, lands in the rough.
  SetSceneField("03_golf.json", "KickController", "targetObject", "/Scenery/Trees/Tree0");
  StartAtStage(2, Autoplay::Mode::Clear);
  EXPECT_EQ(RunToResult(10), "Failed");
}

}  // namespace
}  // namespace stage_testing
