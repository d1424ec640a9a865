// The switches, the coins, activation reports and the debug screen as the program runs them from
// input scripts, across restarts of the program.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/game_fixture.h"
#include "support/program_run.h"

using namespace testing_support;

namespace {

// Screen fractions (origin bottom left) of the start-up scene's controls on the design screen.
struct Place {
  double x, y;
};
// Each place is a pixel position over a 1242 by 2208 canvas: 100 / 1242.0 is about 0.081 of the
// width, 2038 / 2208.0 about 0.923 of the height. The .0 keeps the division from truncating to 0.
constexpr Place kSoundSwitch{100 / 1242.0, 2038 / 2208.0};
constexpr Place kVibrationSwitch{250 / 1242.0, 2038 / 2208.0};
constexpr Place kDebugClear{116 / 1242.0, 205 / 2208.0};
constexpr Place kDebugOpen{1126 / 1242.0, 205 / 2208.0};
constexpr Place kStageList{821 / 1242.0, 984 / 2208.0};
// The second row of the open stage list, two rows of the box's height below its middle.
constexpr Place kSecondStageInList{821 / 1242.0, 784 / 2208.0};
constexpr Place kWipeToggle{951 / 1242.0, 1124 / 2208.0};
constexpr Place kApply{321 / 1242.0, 729 / 2208.0};

// Runs the program as a child process in a temporary directory made afresh for each test. Runs
// within one test share its data subdirectory, so a second Run stands for a restart that finds
// what the first one stored.
class ProgramRuns : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempDir("player"); }
  void TearDown() override {
    // The error_code overload reports a failed delete through `ec` instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // A click at `t` seconds, released 0.05 s later.
  static std::string Click(double t, Place p) {
    auto line = [&](double at, const char* ev) {
      return engine::Json{{"t", at}, {"ev", ev}, {"x", p.x}, {"y", p.y}}.dump() + "\n";
    };
    return line(t, "down") + line(t + 0.05, "up");
  }
  // Replaces the input script but leaves the data directory alone. The status check is an EXPECT,
  // so a failing run still hands back its trace lines for the test to look at.
  std::vector<engine::Json> Run(const std::string& script, const std::string& more) {
    const fs::path input = dir / "input.jsonl";
    WriteFile(input, script);
    const ProgramRun run = Stadium("--headless --trace - --input " + input.string() +
                                   " --data-dir " + (dir / "data").string() + " " + more);
    EXPECT_EQ(run.status, 0);
    return Lines(run.out);
  }
  // Keeps the order of the trace. `after` is exclusive, and its default of -1 lets events at time
  // 0 through.
  static std::vector<engine::Json> Of(const std::vector<engine::Json>& lines, const std::string& ev,
                                      double after = -1) {
    std::vector<engine::Json> out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out), [&](const auto& l) {
      return l["ev"] == ev && l["t"].template get<double>() > after;
    });
    return out;
  }
  // The value under "save" is itself JSON text inside a JSON string, hence the second parse. A
  // store without that key gives a null Json, which the wipe test compares against.
  engine::Json StoredRecord() {
    const auto store = engine::Json::parse(ReadFile(dir / "data" / "preferences.json"));
    return store.contains("save") ? engine::Json::parse(store["save"].get<std::string>())
                                  : engine::Json();
  }
  fs::path dir;
};

TEST_F(ProgramRuns, SwitchedOffSoundAndVibrationStayOffAfterARestart) {
  // The built-in player clears stage 1 while the script works the switches.
  auto lines =
      Run(Click(3.5, kSoundSwitch) + Click(3.8, kVibrationSwitch), "--autoplay --stages 1");
  const auto saves = Of(lines, "save");
  // Stops the test here if saves are lacking, since the next lines index up to saves[2].
  ASSERT_GE(saves.size(), 3u);
  EXPECT_EQ(saves[1]["text"], R"({"isOffSE":true,"isOffVibration":false,"coinCount":0})");
  EXPECT_EQ(saves[2]["text"], R"({"isOffSE":true,"isOffVibration":true,"coinCount":0})");
  ASSERT_EQ(Of(lines, "stage_result").size(), 1u);
  // The click on the sound switch is released at 3.55 s and the one on the vibration switch at
  // 3.85 s, so 3.6 and 3.9 look just past each.
  EXPECT_TRUE(Of(lines, "sound", 3.6).empty());  // the clear plays no sound
  EXPECT_TRUE(Of(lines, "vibrate", 3.9).empty());
  const int coins = ClearCoins(lines);
  EXPECT_GE(coins, 10);
  EXPECT_EQ(StoredRecord()["coinCount"], coins);  // the coins of the clear arrived

  // No script this time: the switches can only be off because the first run stored them so, and
  // the silence must hold from the start of the trace.
  lines = Run("", "--autoplay --stages 1");
  EXPECT_TRUE(Of(lines, "sound").empty());
  EXPECT_TRUE(Of(lines, "vibrate").empty());
  // The first save of the run shows the record as loaded, before this run's own clear adds coins
  // to it.
  EXPECT_EQ(Of(lines, "save").front()["text"],
            R"({"isOffSE":true,"isOffVibration":true,"coinCount":)" + std::to_string(coins) + "}");
}

TEST_F(ProgramRuns, ThreeClearsGiveTheirCoinsToTheNextRun) {
  const int coins = ClearCoins(Run("", "--autoplay --stages 3"));
  EXPECT_GE(coins, 30);
  EXPECT_EQ(StoredRecord()["coinCount"], coins);
  const auto lines = Run("", "--seconds 1");
  EXPECT_EQ(
      Of(lines, "save").front()["text"],
      R"({"isOffSE":false,"isOffVibration":false,"coinCount":)" + std::to_string(coins) + "}");
}

TEST_F(ProgramRuns, AScriptedPauseAndResumeReportsOneMoreActivation) {
  // Both events carry the same time because game time stands still during the pause; a resume set
  // for a later time would not come due.
  const auto lines = Run(R"({"t": 4, "ev": "pause"})"
                         "\n"
                         R"({"t": 4, "ev": "resume"})"
                         "\n",
                         "--seconds 5");
  EXPECT_EQ(Of(lines, "app_activation").size(), 2u);
  const std::string log = ReadFile(dir / "data" / "activations.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
}

TEST_F(ProgramRuns, AScriptedPauseNeverResumedEndsAHeadlessRunInsteadOfHoldingItForEver) {
  // Whatever else the script holds after the pause: game time stands still, so none of it would
  // ever come due.
  const std::string pause = R"({"t": 4, "ev": "pause"})"
                            "\n";
  for (const std::string& after : {std::string(), Click(4.5, {0.5, 0.5}),
                                   pause + R"({"t": 6, "ev": "key", "key": "R"})"
                                           "\n"}) {
    SCOPED_TRACE(after);
    const auto lines = Run(pause + after, "--seconds 5");
    // Guards the back() calls below, which are undefined on an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["ev"], "exit");
    EXPECT_EQ(lines.back()["reason"], "paused, and no input left to resume");
    // The run must end where the pause began, at 4 s, and not at the 5 s it was given.
    EXPECT_NEAR(lines.back()["t"].get<double>(), 4, 0.02);
  }
}

TEST_F(ProgramRuns, TheDebugScreenTakesClicksOnlyInDevelopmentRuns) {
  for (const bool development : {false, true}) {
    SCOPED_TRACE(development);
    const auto lines = Run(Click(4, kDebugClear),
                           std::string("--seconds 4.5") + (development ? " --development" : ""));
    bool forced = false;
    // Looks from just before the click at 4 s, so states shown earlier don't count. The run has no
    // --autoplay to clear the stage by itself.
    for (const auto& l : Of(lines, "screen_state", 3.9))
      forced = forced || l["value"] == "Clear";
    EXPECT_EQ(forced, development);
  }
}

TEST_F(ProgramRuns, TheDebugPanelJumpsToAChosenStageAndWipesTheStore) {
  // Two visits to the panel: stage 2 is chosen and applied at 4.6 s, then the panel is opened
  // again at 5.5 s for the wipe, applied at 6.1 s. The last release, at 6.15 s, still falls inside
  // the 6.5 s run.
  const std::string script = Click(4, kDebugOpen) + Click(4.2, kStageList) +
                             Click(4.4, kSecondStageInList) + Click(4.6, kApply) +
                             Click(5.5, kDebugOpen) + Click(5.8, kWipeToggle) + Click(6.1, kApply);
  const auto lines = Run(script, "--development --seconds 6.5");
  const auto loads = Of(lines, "scene_loaded", 4);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0]["index"], 2);  // stage 2 picked from the list
  // The second Apply loads a scene too, and stays on stage 2 although the stored record is wiped.
  EXPECT_EQ(loads[1]["index"], 2);
  EXPECT_EQ(StoredRecord(), engine::Json());
}

}  // namespace
