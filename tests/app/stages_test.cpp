#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/tutorial_hand_cue.h"
#include "src/ui/tutrial_hand_controller.h"
#include "stage_loading.h"

namespace stage_testing {
namespace {

class Stages : public StageFixture {
 protected:
  void Restart() {
    TearDown();
    SetUp();
  }

  // The middle of the stage's tap button.
  engine::Vector2 TapButtonCenter() {
    const engine::SceneObject* button = engine->FindObject("/StageCanvas/TapButton");
    EXPECT_TRUE(button);
    return button ? button->GetComponent<engine::RectTransform>()->Rect().Center()
                  : engine::Vector2{};
  }
};

// Each stage under the built-in player: the clearing input clears it, the missing input fails
// it. The catcher stages, played by a drag, have tests of their own.
TEST_F(Stages, TheBuiltInPlayerClearsEachStageAndMissesIt) {
  for (size_t i = 0; i < kStageFiles.size(); ++i) {
    const std::string& file = kStageFiles[i];
    if (file.find("_catch_") != std::string::npos)
      continue;
    const int n = static_cast<int>(i) + 1;
    for (Autoplay::Mode mode : {Autoplay::Mode::Clear, Autoplay::Mode::Fail}) {
      const bool clear = mode == Autoplay::Mode::Clear;
      SCOPED_TRACE(file + (clear ? " clear" : " fail"));
      StartAtStage(n, mode);
      EXPECT_EQ(RunToResult(10), clear ? "Clear" : "Failed");
      EXPECT_TRUE(LogTexts("error").empty()) << LogTexts("error").front();
      EXPECT_TRUE(LogTexts("warning").empty()) << LogTexts("warning").front();
      // The result screen's button moves on: next after a clear, restart after a miss.
      Seconds(2.5);
      const auto loads = Events("scene_loaded");
      EXPECT_EQ(loads.back()["index"],
                n + (clear && n < static_cast<int>(kStageFiles.size()) ? 1 : 0));
      Restart();
    }
  }
}

// Through the real physics and animator: after a clear nothing shows a loss (no fail zone asks
// for the lose poses), the play made its sounds (the shot, hits, bounces, the tap) before the
// fanfare, and with sound effects off it made none.
TEST_F(Stages, AClearStaysWonAndSoundsItsPlay) {
  for (size_t n = 1; n <= kStageFiles.size(); ++n) {
    for (bool soundOff : {false, true}) {
      SCOPED_TRACE(kStageFiles[n - 1] + (soundOff ? " sound off" : ""));
      StartAtStage(static_cast<int>(n), Autoplay::Mode::Clear);
      SaveData::i().isOffSE = soundOff;
      ASSERT_EQ(RunToResult(10), "Clear");
      const size_t playSounds = Events("sound").size();
      Seconds(1.1);  // the crowd's reactions (at most 0.3 s) and the ball's last bounces
      for (engine::Animator* a : engine->FindComponents<engine::Animator>()) {
        EXPECT_FALSE(a->GetBool("isLose")) << a->Object().name;
        EXPECT_FALSE(a->GetBool("isLoseAudience")) << a->Object().name;
      }
      if (soundOff)
        EXPECT_TRUE(Events("sound").empty());
      else
        EXPECT_GE(playSounds, 2u);
      Restart();
    }
  }
}

// The mirror of the above: after a miss nothing cheers (no win poses from the player or the
// crowd) and no catch or fanfare sounds, whatever the balls still do after the stage is decided.
TEST_F(Stages, AFailStaysLostWithoutACheerOrACatch) {
  const int kCatch = 7;
  for (size_t n = 1; n <= kStageFiles.size(); ++n) {
    SCOPED_TRACE(kStageFiles[n - 1]);
    StartAtStage(static_cast<int>(n), Autoplay::Mode::Fail);
    ASSERT_EQ(RunToResult(10), "Failed");
    const double failedAt = Events("stage_result").front()["t"];
    Seconds(1.1);  // until just before the failed screen's restart is taken
    for (engine::Animator* a : engine->FindComponents<engine::Animator>()) {
      EXPECT_FALSE(a->GetBool("isWin")) << a->Object().name;
      EXPECT_FALSE(a->GetBool("isWinAudience")) << a->Object().name;
    }
    for (const auto& e : Events("sound")) {
      if (e["t"].get<double>() >= failedAt) {
        EXPECT_NE(e["index"], kCatch) << e.dump();
        EXPECT_NE(e["index"], 0) << e.dump();
      }
    }
    Restart();
  }
}

TEST_F(Stages, ABallThatMissesEverythingStillEndsTheStage) {
  // The golf shot aimed far off the green, at a tree, lands in the rough, even from a tap that
  // would have found the green.
  SetSceneField("03_golf.json", "KickController", "targetObject", "/Scenery/Trees/Tree0");
  StartAtStage(StageNumberOf("03_golf.json"), std::nullopt);
  TapAt(1.95, TapButtonCenter());
  EXPECT_EQ(RunToResult(10), "Failed");
}

// The batter's swing waits at the verge; only a touch while the pitch is just short of the bat
// hits it into the stands. Times are seconds after the stage loads: the pitch leaves the hand at
// about 2.1 s and crosses the plate at about 3.05 s.
TEST_F(Stages, TheBatterHitsOnlyATouchInTime) {
  struct Case {
    std::optional<double> touchAt;
    const char* result;
  };
  const Case cases[] = {
      {1.0, "Failed"},           // before the verge: the swing does not move on it
      {2.6, "Failed"},           // early: the bat has gone round before the ball comes
      {2.95, "Clear"},           // in time
      {3.1, "Failed"},           // late: the ball is past the bat
      {std::nullopt, "Failed"},  // no touch: into the back net
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.touchAt ? std::to_string(*c.touchAt) : "no touch");
    StartAtStage(StageNumberOf("02_baseball.json"), std::nullopt);
    if (c.touchAt)
      TapAt(*c.touchAt, {200, 300});
    EXPECT_EQ(RunToResult(10), c.result);
    Restart();
  }
}

// The green floats to and fro across the pond; the shot, aimed at the middle, lands on it only
// from a tap that comes about 2.4 s before the green crosses there (the club meets the ball 0.36 s
// after the tap). Elsewhere the ball goes into the water.
TEST_F(Stages, TheGolfShotFindsTheGreenOnlyFromATapInTime) {
  struct Case {
    double tapAt;
    const char* result;
  };
  const Case cases[] = {
      {0.2, "Failed"},  // at once: the green is at the far end when the ball comes down
      {0.6, "Clear"},   // in time
      {1.2, "Failed"},  // late: the green has gone by
      {1.6, "Failed"},  // early for its way back
      {2.1, "Clear"},   // in time for its way back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tapAt);
    StartAtStage(StageNumberOf("03_golf.json"), std::nullopt);
    TapAt(c.tapAt, TapButtonCenter());
    EXPECT_EQ(RunToResult(10), c.result);
    Restart();
  }
}

// The first time a stage is played in a run, before any touch, its hand shows the gesture. Each
// run here plays stage 1 first (the splash loads it), so a later stage of stage 1's kind is its
// second of that kind and shows no hand.
TEST_F(Stages, EveryStagePlayedFirstShowsItsTutorialHand) {
  std::string firstKind;
  for (size_t i = 0; i < kStageFiles.size(); ++i) {
    SCOPED_TRACE(kStageFiles[i]);
    Restart();
    StartAtStage(static_cast<int>(i) + 1, std::nullopt);
    Frames(10);
    const std::vector<TutorialHandCue*> cues = engine->FindComponents<TutorialHandCue>();
    ASSERT_EQ(cues.size(), 1u);
    if (i == 0)
      firstKind = cues.front()->kind;
    EXPECT_EQ(cues.front()->Showing(), i == 0 || cues.front()->kind != firstKind);
  }
}

// A stage left alone ends by itself (its shot clock, the catcher's ball landing, the cup's
// ball dropped in the water); its hand goes with it, not left up under the failed screen.
TEST_F(Stages, AStageLeftAloneTakesItsTutorialHandAwayWhenItEnds) {
  for (size_t i = 0; i < kStageFiles.size(); ++i) {
    SCOPED_TRACE(kStageFiles[i]);
    Restart();
    StartAtStage(static_cast<int>(i) + 1, std::nullopt);
    ASSERT_EQ(RunToResult(10), "Failed");
    Frames(1);
    const std::vector<TutorialHandCue*> cues = engine->FindComponents<TutorialHandCue>();
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_FALSE(cues.front()->Showing());
    ASSERT_TRUE(cues.front()->hand);
    EXPECT_FALSE(cues.front()->hand->Object().ActiveInHierarchy());
  }
}

}  // namespace
}  // namespace stage_testing
