// The cup stages as the built-in player plays them, and as they stand bad scene data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/render/camera.h"
#include "src/core/variables.h"
#include "src/cup/collidable_cup_0.h"
#include "stage_loading.h"

namespace stage_testing {
namespace {

const int kFirstCupStage = StageNumberOf("16_cups.json");
const int kCupStepsStage = StageNumberOf("17_cup_steps.json");

class CupStages : public StageFixture {
 protected:
  int Count(const std::string& ev, const std::string& key, const engine::Json& value) const {
    int n = 0;
    for (const auto& e : Events(ev))
      n += e[key] == value;
    return n;
  }
  bool ScreenShown(const std::string& screen) const {
    for (const auto& e : Events("screen_visible")) {
      if (e["screen"] == screen && e["visible"] == true)
        return true;
    }
    return false;
  }
};

// Sound effects by their index in SoundResourceSO.
constexpr int kTapSound = 1, kKnock = 3, kGoalCatch = 7, kSplash = 8;

TEST_F(CupStages, AutoplayClearsEachWithConfettiTheClearSoundAndTheClearScreen) {
  struct Case {
    int stage;
    int hops;  // cups in the row, each thrown on by a tap
  };
  for (const Case& c : {Case{kFirstCupStage, 4}, Case{kCupStepsStage, 6}}) {
    SCOPED_TRACE(c.stage);
    engine.reset();
    ResetSingletons();
    StartAtStage(c.stage, Autoplay::Mode::Clear);
    ASSERT_EQ(RunToResult(20), "Clear");
    Seconds(1.5);
    EXPECT_EQ(Count("confetti", "action", "play"), 1);
    EXPECT_EQ(Count("sound", "index", 0), 1);
    // Each hop is heard: the cup knocks as the ball lands, the tap clicks, and the goal catches.
    EXPECT_EQ(Count("sound", "index", kTapSound), c.hops);
    EXPECT_EQ(Count("sound", "index", kKnock), c.hops);
    EXPECT_EQ(Count("sound", "index", kGoalCatch), 1);
    EXPECT_EQ(Count("sound", "index", kSplash), 0);
    EXPECT_TRUE(ScreenShown("ClearCanvasManager"));
    EXPECT_FALSE(ScreenShown("FailedCanvasManager"));
    EXPECT_TRUE(LogTexts("error").empty()) << LogTexts("error").front();
  }
}

TEST_F(CupStages, AutoplayFailDropsTheBallInTheWaterAndShowsOnlyTheFailedScreen) {
  for (int stage : {kFirstCupStage, kCupStepsStage}) {
    SCOPED_TRACE(stage);
    engine.reset();
    ResetSingletons();
    StartAtStage(stage, Autoplay::Mode::Fail);
    ASSERT_EQ(RunToResult(20), "Failed");
    Seconds(1.5);
    EXPECT_EQ(Count("game_state", "value", "Fail"), 1);
    EXPECT_EQ(Count("sound", "index", kSplash), 1);
    EXPECT_TRUE(Events("confetti").empty());
    EXPECT_EQ(Count("sound", "index", 0), 0);
    EXPECT_TRUE(ScreenShown("FailedCanvasManager"));
    EXPECT_FALSE(ScreenShown("ClearCanvasManager"));
  }
}

// Taps are given as seconds after the stage appears; the rings of the first hop meet at 0.53 s,
// as the ball, let go 1.4 units above the first cup, reaches it.
constexpr double kFirstHopOnTime = 0.55;

// A miss is told by what the player sees: the ball, in sight of the camera, splashes into the
// water, and the stage fails only once it is under the surface; never while it is still flying,
// out of the picture, or floating on the water.
TEST_F(CupStages, AMissFailsOnceTheBallIsSeenGoingUnderTheWater) {
  struct Case {
    const char* what;
    int stage;
    std::optional<Autoplay::Mode> mode;
    std::vector<double> taps;
  };
  const Case cases[] = {
      {"left alone, the first cup drops the ball beside it", kFirstCupStage, std::nullopt, {}},
      {"left alone, in the row followed by the camera", kCupStepsStage, std::nullopt, {}},
      {"too late: the first cup has thrown", kFirstCupStage, std::nullopt, {0.75}},
      {"one hop, then the second cup is not tapped",
       kCupStepsStage,
       std::nullopt,
       {kFirstHopOnTime}},
      {"the built-in player's misses", kFirstCupStage, Autoplay::Mode::Fail, {}},
      {"the built-in player's misses", kCupStepsStage, Autoplay::Mode::Fail, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", stage " + std::to_string(c.stage));
    engine.reset();
    ResetSingletons();
    StartAtStage(c.stage, c.mode);
    for (double t : c.taps)
      TapAt(t, {600, 1100});
    const double loaded = Events("scene_loaded").back()["t"];
    const engine::Transform& ball = engine->FindObject("/Ball")->GetTransform();
    const engine::Camera& camera =
        *engine->FindObject("/Main Camera")->GetComponent<engine::Camera>();
    std::optional<engine::Vector3> splashedAt;
    double splashTime = 0;
    while (Variables::gameState == GameState::Game &&
           engine->GetClock().PreciseTime() < loaded + 10) {
      Frames(1);
      if (!splashedAt && Count("sound", "index", kSplash) > 0) {
        splashedAt = ball.Position();
        splashTime = engine->GetClock().PreciseTime();
        const glm::vec4 clip =
            camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(*splashedAt, 1);
        EXPECT_GT(clip.w, 0);
        EXPECT_LT(std::fabs(clip.x / clip.w), 1) << "off the side of the picture";
        EXPECT_LT(std::fabs(clip.y / clip.w), 1) << "off the top or bottom of the picture";
      }
    }
    ASSERT_EQ(Variables::gameState.Get(), GameState::Fail);
    ASSERT_TRUE(splashedAt) << "no splash before the fail";
    EXPECT_LT(ball.Position().y, -0.2f) << "the ball (radius 0.2) is not yet under the surface";
    EXPECT_LT(engine->GetClock().PreciseTime() - splashTime, 0.3);
    // The splash is thrown up where the ball went in.
    const engine::SceneObject& splash = *engine->FindObject("/Scenery/Splash");
    EXPECT_TRUE(splash.ActiveSelf());
    EXPECT_NEAR(splash.GetTransform().Position().x, splashedAt->x, 0.05f);
    EXPECT_NEAR(splash.GetTransform().Position().z, splashedAt->z, 0.05f);
    EXPECT_EQ(RunToResult(2), "Failed");
  }
}

// The tap clicks only when the level takes it, so the click tells the player the tap counted.
TEST_F(CupStages, ATapIsHeardOnlyWhenTheLevelTakesIt) {
  struct Case {
    const char* what;
    std::vector<double> taps;
    int heard;
  };
  const Case cases[] = {
      {"on time", {kFirstHopOnTime}, 1},
      {"a second tap in the same hop", {kFirstHopOnTime, kFirstHopOnTime + 0.05}, 1},
      {"after the first cup has thrown", {0.75}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.reset();
    ResetSingletons();
    StartAtStage(kFirstCupStage, std::nullopt);
    for (double t : c.taps)
      TapAt(t, {600, 1100});
    Seconds(1.0);
    EXPECT_EQ(Count("sound", "index", kTapSound), c.heard);
  }
}

// A ball that falls back into a cup that has thrown for good lies there: the stage fails instead
// of waiting for ever. The first cup is spent before the ball reaches it.
TEST_F(CupStages, ABallLyingInACupThatHasThrownForGoodFailsTheStage) {
  struct NoBall : IShotter {
    void Shot(const ShotData&) override {}
  } nobody;
  StartAtStage(kFirstCupStage, std::nullopt);
  CollidableCup_0& first = *engine->FindObject("/CupRow/FirstCup")->GetComponent<CollidableCup_0>();
  first.Shot(nobody);
  ASSERT_TRUE(first.WasShot());
  EXPECT_EQ(RunToResult(4), "Failed");
  const double loaded = Events("scene_loaded").back()["t"];
  EXPECT_GT(LastTime("game_state") - loaded, 1.5) << "the ball had not come to rest";
  EXPECT_NEAR(engine->FindObject("/Ball")->GetTransform().Position().y, 1.6f, 0.1f)
      << "in the first cup";
  EXPECT_EQ(Count("sound", "index", kSplash), 0);
}

TEST_F(CupStages, MissingReferencesAreReportedByObjectAndFieldAndTheStageStillRuns) {
  struct Case {
    const char* type;
    const char* field;
    const char* message;
  };
  for (const Case& c :
       {Case{"CollidableCupGenerator_0", "goalObj",
             "/CupRow: CollidableCupGenerator_0.goalObj is not set"},
        Case{"ShotEffectMaker_0", "ball", "/Effects: ShotEffectMaker_0.ball is not set"},
        Case{"TapSound", "collidableObjectManager",
             "/Effects: TapSound.collidableObjectManager is not set"},
        Case{"WaterSplash", "effectTransform",
             "/Scenery/WaterSurface: WaterSplash.effectTransform is not set"},
        Case{"CollidableCupManager_0", "closeCircle", ""}}) {
    SCOPED_TRACE(c.type);
    engine.reset();
    ResetSingletons();
    std::filesystem::copy_file(STADIUM_SOURCE_ASSETS_DIR "/scenes/16_cups.json",
                               assets / "scenes" / "16_cups.json",
                               std::filesystem::copy_options::overwrite_existing);
    SetSceneField("16_cups.json", c.type, c.field, nullptr);
    StartAtStage(kFirstCupStage, Autoplay::Mode::Clear);
    Seconds(6);
    const auto errors = LogTexts("error");
    if (*c.message) {
      EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
        return e.find(c.message) != std::string::npos;
      })) << (errors.empty() ? std::string("no error") : errors.front());
    } else {
      // Without a circle the timing is off: no tap is taken, and the first cup drops the ball
      // into the water without an error.
      EXPECT_TRUE(errors.empty());
      ASSERT_FALSE(Events("stage_result").empty());
      EXPECT_EQ(Events("stage_result").front()["result"], "Failed");
    }
  }
}

}  // namespace
}  // namespace stage_testing
