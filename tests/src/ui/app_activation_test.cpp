// Activation reports: at start-up and on every return from the background, to the trace and the
// activations log in the data folder.
#include <gtest/gtest.h>

#include "engine/platform/app_events.h"
#include "src/core/facebook_script.h"
#include "support/player_fixture.h"

using namespace testing_support;

namespace {

class AppActivation : public PlayerFixture {
 protected:
  // The log holds one JSON object per line, so the number of entries is the number of reports
  // written.
  std::vector<engine::Json> LogLines() {
    std::vector<engine::Json> out;
    std::istringstream in(ReadFile(dataDir / engine::AppEventsSystem::kLogFileName));
    for (std::string line; std::getline(in, line);)
      out.push_back(engine::Json::parse(line));
    return out;
  }
  void Push(engine::InputEvent::Kind kind) {
    engine->GetSystem<engine::InputSystem>().Push({kind, 0, {}, ""});
  }
};

TEST_F(AppActivation, OneReportAtStartUpOnceTheServiceIsReadyAndOneAfterEachResume) {
  // Written before Start so that the app id is in place when the engine comes up; the same id must
  // turn up in the log entry.
  WriteFile(assets / "project.json",
            R"({"layers": {"5": "UI", "8": "Confetti"}, "appEvents": {"appId": "test-app-7"}})");
  Start({.dataDir = dataDir.string()});
  EXPECT_TRUE(Events("app_activation").empty());  // the service is still starting
  Frames(2);
  ASSERT_EQ(Events("app_activation").size(), 1u);
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "app_activation");
  EXPECT_EQ(lines[0]["appId"], "test-app-7");
  EXPECT_TRUE(lines[0]["time"].is_string());

  // Pausing adds no report and resuming adds one: round 1 goes from 1 to 2, round 2 from 2 to 3.
  // With the start-up report that makes three log lines.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    Push(engine::InputEvent::Kind::Pause);
    Frames(3);
    EXPECT_TRUE(engine->IsPaused());
    EXPECT_EQ(Events("app_activation").size(), static_cast<size_t>(round));
    Push(engine::InputEvent::Kind::Resume);
    Frames(1);
    EXPECT_FALSE(engine->IsPaused());
    EXPECT_EQ(Events("app_activation").size(), static_cast<size_t>(round + 1));
  }
  EXPECT_EQ(LogLines().size(), 3u);
  EXPECT_TRUE(LogTexts("warning").empty());
}

TEST_F(AppActivation, AScriptedResumeEndsThePauseAtTheNextFrameWhateverItsTime) {
  Run();
  auto& input = engine->GetSystem<engine::InputSystem>();
  const double now = engine->GetClock().PreciseTime();
  input.Push({engine::InputEvent::Kind::Pause, now, {}, ""});
  // Stamped five seconds ahead, yet it must not wait for that time. Both events are queued
  // together, but the pause takes the first frame and the resume the second, so the paused state
  // can be seen between them.
  input.Push({engine::InputEvent::Kind::Resume, now + 5, {}, ""});
  Frames(1);
  EXPECT_TRUE(engine->IsPaused());
  Frames(1);
  EXPECT_FALSE(engine->IsPaused());
  EXPECT_EQ(Events("app_activation").size(), 2u);
}

TEST_F(AppActivation, ASecondReporterInAnotherSceneReportsOnceMoreWhenCreated) {
  Run();
  // No frame runs before the check, unlike at start-up, where the report had to wait for the
  // service.
  engine::SceneObject& other = engine->CreateObject("StageReporter");
  other.AddComponent<FacebookScript>();
  EXPECT_EQ(Events("app_activation").size(), 2u);  // the service is ready: at once
}

TEST_F(AppActivation, AnUnwritableLogIsAWarningAndTheGameGoesOn) {
  // A directory with the log's name makes opening the file for writing fail. The trace still gets
  // its report, and a cleared stage must still produce its result.
  fs::create_directories(dataDir / engine::AppEventsSystem::kLogFileName);  // a folder in its way
  Run();
  EXPECT_EQ(Events("app_activation").size(), 1u);
  const auto warnings = LogTexts("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(engine::AppEventsSystem::kLogFileName), std::string::npos);
  Variables::gameState.Set(*engine, GameState::Clear);
  Seconds(1.5);
  EXPECT_EQ(Events("stage_result").size(), 1u);
}

TEST_F(AppActivation, WithoutADataFolderNothingIsWrittenAndNothingWarns) {
  // Started without a data folder, which is a normal setup and not a failure: the trace gets the
  // report and no warning is logged.
  Start();
  Frames(2);
  EXPECT_EQ(Events("app_activation").size(), 1u);
  EXPECT_TRUE(LogTexts("warning").empty());
}

}  // namespace
