// `stadium --check` on the shipped assets and on copies of them with faults put in.
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/json.h"
#include "support/game_fixture.h"
#include "support/program_run.h"

using namespace testing_support;

namespace {

// Each test gets its own copy of the asset tree, puts faults into it, runs the program on it and
// judges the exit status and the printed lines. The shipped tree is only copied from, so a fault
// cannot leak into it.
class FileCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir("check");
    assets = dir / "assets";
    fs::copy(STADIUM_SOURCE_ASSETS_DIR, assets, fs::copy_options::recursive);
  }
  // The error code overload keeps a failed removal from throwing; the leftover directory is then
  // ignored.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Replaces the first `from` in the file with `to`.
  void Edit(const std::string& relative, const std::string& from, const std::string& to) {
    std::string text = ReadFile(assets / relative);
    const size_t at = text.find(from);
    // A fatal assertion leaves only this helper: the test is marked failed but goes on with the
    // file unedited.
    ASSERT_NE(at, std::string::npos) << relative << " holds no " << from;
    WriteFile(assets / relative, text.replace(at, from.size(), to));
  }
  ProgramRun Check() { return Stadium("--check --assets " + assets.string()); }
  // Built from the same `assets` path that Check passes, so expected lines begin with the path as
  // the program was given it.
  std::string File(const std::string& relative) const { return (assets / relative).string(); }
  // The build list's length, start-up scene included, as the summary counts scenes.
  std::string SceneCount() const {
    // Reads the test's copy, so it needs a list that still parses.
    return std::to_string(
        engine::Json::parse(ReadFile(assets / "scenes" / "list.json"))["scenes"].size());
  }
  fs::path dir;
  fs::path assets;
};

TEST_F(FileCheck, TheShippedAssetsHaveNoProblem) {
  // Runs without --assets, while the expected scene count comes from the untouched copy.
  const ProgramRun run = Stadium("--check");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(std::regex_search(run.out, std::regex("^stadium --check: no problems in " +
                                                    SceneCount() + " scenes, [0-9]+ templates")))
      << run.out;
}

TEST_F(FileCheck, ThreeFaultsInThreeFilesAreNamedInOneRun) {
  Edit("scenes/03_golf.json", "\"template\": \"figures/Figure\"",
       "\"template\": \"figures/Golfer\"");
  // A string in place of the number keeps the file valid JSON, so the fault is the field's type
  // and not its syntax.
  Edit("cup/Cup.json", "\"tweenDuration\": 0.07", "\"tweenDuration\": \"short\"");
  Edit("scenes/04_pingpong.json", "\"ball\": \"/Ball\"", "\"ball\": \"/Bal\"");
  const ProgramRun run = Check();
  EXPECT_EQ(run.status, 1);
  for (const std::string& expected : {
           File("scenes/03_golf.json") + ": /Golfer: template: figures/Golfer not found",
           File("cup/Cup.json") + ": /Cup: CollidableCup_0.tweenDuration: expected a number",
           File("scenes/04_pingpong.json") + ": /Opponent/Paddle: Batting.ball: no object at /Bal",
       }) {
    // The added newline makes the message end its line: "/Bal" would not be satisfied by "/Ball".
    EXPECT_NE(run.out.find(expected + "\n"), std::string::npos) << expected << "\n" << run.out;
  }
  // The template's fault is named once, in its own file, not again in every copy the stages make.
  EXPECT_TRUE(std::regex_search(run.out,
                                std::regex("\nstadium --check: 3 problems in " + SceneCount() +
                                           " scenes, [0-9]+ templates and [0-9]+ other assets\n$")))
      << run.out;
}

TEST_F(FileCheck, WhatLoadsButCannotWorkIsAProblem) {
  struct Case {
    const char* what;
    std::function<void()> fault;
    std::string line;
  };
  // The expected lines take their paths now, before the loop copies the assets anew, so they match
  // only while MakeTempDir gives the same path each time. The lambdas read `assets` when called.
  const Case cases[] = {
      {"a template nothing makes a copy of",
       [&] { WriteFile(assets / "props" / "Crate.json", R"({"name": "Crate", "children": []})"); },
       File("props/Crate.json") + ": an unused template"},
      {"a sound index beyond the sound record",
       [&] { Edit("scenes/03_golf.json", "\"soundIndex\": 3", "\"soundIndex\": 42"); },
       ": SoundEffect.soundIndex: 42 is no sound: ScriptableObjects/SoundResourceSO has 13"},
      {"a stage that cannot end",
       [&] {
         WriteFile(assets / "scenes" / "99_empty.json",
                   R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
         // The new scene goes into the build list after the last name quoted here, which stays in
         // place.
         Edit("scenes/list.json", "\"17_cup_steps.json\"",
              "\"17_cup_steps.json\", \"99_empty.json\"");
       },
       File("scenes/99_empty.json") + ": stage: no goal"},
      {"a settings record's field of the wrong type",
       [&] { Edit("ScriptableObjects/CoinSettingSO.json", "10", "\"ten\""); },
       File("ScriptableObjects/CoinSettingSO.json") +
           ": CoinSettingSO.clearRewardCoins: expected an integer"},
      {"a record's sound that is not a sound",
       [&] { WriteFile(assets / "sounds" / "kick.wav", "RIFF"); },
       File("sounds/kick.wav") + ": not a PCM WAV file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps faults from piling up; the last copy is removed by the
    // fixture's own TearDown.
    TearDown();
    SetUp();
    c.fault();
    const ProgramRun run = Check();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
  }
}

TEST_F(FileCheck, AListThatCannotBeReadIsAProblemNotACrash) {
  // The array and the object are left open, all on one line, hence the 1 after the file name in
  // the expected text.
  WriteFile(assets / "scenes" / "list.json", "{\"scenes\": [");
  const ProgramRun run = Check();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(File("scenes/list.json") + ":1:"), std::string::npos) << run.out;
}

}  // namespace
