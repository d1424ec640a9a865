#include <gtest/gtest.h>

#include "src/core/shot_grades.h"
#include "stage_loading.h"

namespace stage_testing {
namespace {

class ShotGrading : public StageFixture {
 protected:
  // The grades traced before the stage's result.
  std::vector<std::string> GradesBeforeResult() {
    std::vector<std::string> grades;
    for (const auto& line : engine->GetTrace().Lines()) {
      const auto j = engine::Json::parse(line);
      if (j["ev"] == "stage_result")
        break;
      if (j["ev"] == "shot_grade")
        grades.push_back(j["grade"]);
    }
    return grades;
  }
};

// Every clear by the built-in player ends on a passing grade, and every miss that took a shot
// on a miss: a grade never says the opposite of the result.
TEST_F(ShotGrading, EveryStageEndsOnAGradeThatAgreesWithItsResult) {
  for (size_t n = 1; n <= kStageFiles.size(); ++n) {
    for (Autoplay::Mode mode : {Autoplay::Mode::Clear, Autoplay::Mode::Fail}) {
      const bool clear = mode == Autoplay::Mode::Clear;
      SCOPED_TRACE(kStageFiles[n - 1] + (clear ? " clear" : " fail"));
      StartAtStage(static_cast<int>(n), mode);
      const std::string result = RunToResult(12);
      ASSERT_FALSE(result.empty());
      const auto grades = GradesBeforeResult();
      if (result == "Clear") {
        ASSERT_FALSE(grades.empty());
        EXPECT_TRUE(grades.back() == "PERFECT" || grades.back() == "GREAT" ||
                    grades.back() == "GOOD")
            << grades.back();
      } else if (!grades.empty()) {
        EXPECT_TRUE(grades.back() == "MISS" || grades.back() == "EARLY" || grades.back() == "LATE")
            << grades.back();
      }
      // The clear screen's stars follow the stage's grade; the cheer sounds at a clear and the
      // miss at a failed stage that took its shot.
      Seconds(0.2);
      bool cheer = false, miss = false;
      for (const auto& s : Events("sound")) {
        cheer = cheer || s["index"] == 10;
        miss = miss || s["index"] == 9;
      }
      EXPECT_EQ(cheer, result == "Clear");
      EXPECT_EQ(miss, result != "Clear" && !grades.empty());
      TearDown();
      SetUp();
    }
  }
}

// A stage whose tap button nobody pressed fails at its time-out without a grade, and its panel
// asks for the shot: the time-out locks the button as it ends the stage, which is no shot.
TEST_F(ShotGrading, AStageLeftAloneFailsWithoutAGrade) {
  for (const char* file : {"03_golf.json", "01_soccer.json", "10_bounce_shot.json"}) {
    SCOPED_TRACE(file);
    StartAtStage(StageNumberOf(file), std::nullopt);
    ASSERT_EQ(RunToResult(12), "Failed");
    EXPECT_TRUE(GradesBeforeResult().empty());
    EXPECT_EQ(ShotGrades::i().failText, "Tap to take your shot!");
    TearDown();
    SetUp();
  }
}

// Stars: PERFECT three, GREAT two, GOOD one; a stage's worst passing grade counts (a cup
// stage's worst hop), and a clear no grade was given for still earns one.
TEST(ShotGradesRecord, StarsComeFromTheWorstPassingGrade) {
  struct Case {
    std::vector<ShotGrade> given;
    int stars;
  };
  const Case cases[] = {
      {{}, 1},
      {{ShotGrade::PERFECT}, 3},
      {{ShotGrade::GREAT}, 2},
      {{ShotGrade::GOOD}, 1},
      {{ShotGrade::PERFECT, ShotGrade::GREAT, ShotGrade::PERFECT}, 2},
      {{ShotGrade::PERFECT, ShotGrade::MISS}, 3},
  };
  engine::Engine engine{engine::EngineDef{.echoLog = false}};
  for (const Case& c : cases) {
    ShotGrades grades;
    for (ShotGrade g : c.given)
      grades.Report(engine, g);
    EXPECT_EQ(grades.Stars(), c.stars);
  }
}

}  // namespace
}  // namespace stage_testing
