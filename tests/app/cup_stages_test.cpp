// The cup stages as the built-in player plays them, and as they stand bad scene data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "stage_loading.h"

namespace stage_testing {
namespace {

const int kFirstCupStage = StageNumberOf("16_cups.json");

class CupStages : public StageFixture {
 protected:
  int Count(const std::string& ev, const std::string& key, const nlohmann::json& value) const {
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

TEST_F(CupStages, AutoplayClearsEachWithConfettiTheClearSoundAndTheClearScreen) {
  for (int stage : {kFirstCupStage, kFirstCupStage + 1}) {
    SCOPED_TRACE(stage);
    engine.reset();
    ResetSingletons();
    StartAtStage(stage, Autoplay::Mode::Clear);
    ASSERT_EQ(RunToResult(20), "Clear");
    Seconds(1.5);
    EXPECT_EQ(Count("confetti", "action", "play"), 1);
    EXPECT_EQ(Count("sound", "index", 0), 1);
    EXPECT_TRUE(ScreenShown("ClearCanvasManager"));
    EXPECT_FALSE(ScreenShown("FailedCanvasManager"));
    EXPECT_TRUE(LogTexts("error").empty()) << LogTexts("error").front();
  }
}

TEST_F(CupStages, AutoplayFailDropsTheBallInTheWaterAndShowsOnlyTheFailedScreen) {
  for (int stage : {kFirstCupStage, kFirstCupStage + 1}) {
    SCOPED_TRACE(stage);
    engine.reset();
    ResetSingletons();
    StartAtStage(stage, Autoplay::Mode::Fail);
    ASSERT_EQ(RunToResult(20), "Failed");
    Seconds(1.5);
    EXPECT_EQ(Count("game_state", "value", "Fail"), 1);
    EXPECT_TRUE(Events("confetti").empty());
    EXPECT_EQ(Count("sound", "index", 0), 0);
    EXPECT_TRUE(ScreenShown("FailedCanvasManager"));
    EXPECT_FALSE(ScreenShown("ClearCanvasManager"));
  }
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
      // Without a circle the timing is off: no tap is taken, the first cup keeps throwing the
      // ball up and the stage goes on without an error.
      EXPECT_TRUE(errors.empty());
      EXPECT_TRUE(Events("stage_result").empty());
    }
  }
}

}  // namespace
}  // namespace stage_testing
