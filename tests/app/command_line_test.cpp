// The `stadium` program as a person or a script runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "support/game_fixture.h"
#include "support/program_run.h"

using namespace testing_support;

namespace {

// Runs the `stadium` program through Stadium() and judges it by its exit status, its printed
// output and the files it leaves. A test keeps its stores, inputs, traces and copied assets in a
// temporary folder made for it alone, so no test starts from another's record. Traces are read
// back one JSON object per line, where `ev` names the event. Across the tests status 0 is a run
// that went through, 2 is refused arguments, and 1 is a run that could not start or go on.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempDir("cli"); }
  void TearDown() override {
    // With an error code passed in, a failed removal is not thrown out of the clean-up.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(CommandLine, AFirstRunStoresTheDefaultRecord) {
  // Nothing has made this folder yet, so the run finds no record to load.
  const fs::path data = dir / "data";
  // `--trace -` puts the trace on standard output, which is why run.out can be read line by line
  // below.
  const ProgramRun run = Stadium("--headless --seconds 1 --trace - --data-dir " + data.string());
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string record = R"({"isOffSE":false,"isOffVibration":false,"coinCount":0})";
  int saves = 0;
  for (const auto& line : Lines(run.out)) {
    if (line["ev"] == "save") {
      ++saves;
      EXPECT_EQ(line["text"], record);
    }
  }
  EXPECT_EQ(saves, 1);
  // The store is JSON whose `save` value is a string holding more JSON. Only the outer layer is
  // parsed, so the record must match to the character, key order included.
  EXPECT_EQ(engine::Json::parse(ReadFile(data / "preferences.json"))["save"], record);
  const auto lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  // The exit event has to be the last line; its reason shows that the time limit ended the run.
  EXPECT_EQ(lines.back()["ev"], "exit");
  EXPECT_EQ(lines.back()["reason"], "seconds");
}

TEST_F(CommandLine, ABrokenStoreIsKeptAsideAndTheRunGoesOn) {
  // The fixed seed gives the same 300 bytes on every run, so a failure can be repeated.
  std::mt19937 bytes(7);
  std::string noise(300, '\0');
  for (char& c : noise)
    c = static_cast<char>(bytes());
  // One store is JSON cut short in the middle of a value, the other is plain noise. Their lengths,
  // 26 and 300, name separate folders, so the second case does not meet the first one's leftovers.
  for (const std::string& broken : {std::string(R"({"save": "{\"isOffSE\": tr)"), noise}) {
    const fs::path data = dir / ("data" + std::to_string(broken.size()));
    WriteFile(data / "preferences.json", broken);
    const ProgramRun run = Stadium("--headless --seconds 4 --trace - --data-dir " + data.string());
    ASSERT_EQ(run.status, 0);
    // The damaged bytes must survive unchanged under the new name. The number is 1 because nothing
    // was set aside in this folder before.
    EXPECT_EQ(ReadFile(data / "preferences.json.unreadable-1"), broken);
    int warnings = 0;
    bool stageLoaded = false;
    for (const auto& line : Lines(run.out)) {
      // The comparison counts as 0 or 1, so this adds up the warnings; exactly one is wanted, not
      // one per read.
      warnings += line["ev"] == "log" && line["level"] == "warning";
      // Index 0 is the start-up scene, so index 1 means that the first stage was reached.
      stageLoaded |= line["ev"] == "scene_loaded" && line["index"] == 1;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(stageLoaded);
    EXPECT_EQ(engine::Json::parse(ReadFile(data / "preferences.json"))["save"],
              R"({"isOffSE":false,"isOffVibration":false,"coinCount":0})");
  }
}

TEST_F(CommandLine, TheSameSeedAndInputGiveTheSameTrace) {
  const fs::path input = dir / "input.jsonl";
  // The down and up at one point, 0.1 s apart, make a tap. It comes at 3.5 s because stage 1 must
  // already be showing for its retry button to be hit.
  WriteFile(input,
            "{\"t\": 3.5, \"ev\": \"down\", \"x\": 0.9, \"y\": 0.92}\n"
            "{\"t\": 3.6, \"ev\": \"up\", \"x\": 0.9, \"y\": 0.92}\n"
            "{\"t\": 4.0, \"ev\": \"key\", \"key\": \"R\"}\n");
  std::string traces[2];
  for (int i = 0; i < 2; ++i) {
    // Each pass has a data folder of its own; otherwise the second would start from the record
    // saved by the first, and the traces could differ for that reason alone.
    const fs::path data = dir / ("data" + std::to_string(i));
    const fs::path trace = dir / ("trace" + std::to_string(i));
    const ProgramRun run = Stadium("--headless --seconds 6 --seed 42 --input " + input.string() +
                                   " --trace " + trace.string() + " --data-dir " + data.string());
    ASSERT_EQ(run.status, 0);
    traces[i] = ReadFile(trace);
  }
  // Two empty traces would also compare equal.
  EXPECT_FALSE(traces[0].empty());
  EXPECT_EQ(traces[0], traces[1]);
  // The tap on the retry button (top right) reloaded stage 1.
  int stageLoads = 0;
  for (const auto& line : Lines(traces[0]))
    stageLoads += line["ev"] == "scene_loaded" && line["index"] == 1;
  // One load is the start of the stage and the other is the retry.
  EXPECT_EQ(stageLoads, 2);
}

// The random choices reach the trace: another seed reads differently, while every stage result
// carries a digest of the world's poses.
TEST_F(CommandLine, AnotherSeedGivesAnotherTraceAndResultsCarryADigest) {
  std::string traces[2];
  for (int seed = 1; seed <= 2; ++seed) {
    const fs::path data = dir / ("data" + std::to_string(seed));
    const fs::path trace = dir / ("trace" + std::to_string(seed));
    const ProgramRun run =
        Stadium("--headless --autoplay --stages 1 --seed " + std::to_string(seed) + " --trace " +
                trace.string() + " --data-dir " + data.string());
    ASSERT_EQ(run.status, 0);
    traces[seed - 1] = ReadFile(trace);
  }
  EXPECT_NE(traces[0], traces[1]);
  // Only the trace of seed 1 is looked through; `--stages 1` is why a single result is expected.
  int results = 0, variants = 0;
  for (const auto& line : Lines(traces[0])) {
    if (line["ev"] == "stage_result") {
      ++results;
      ASSERT_TRUE(line.contains("digest"));
      // The stage's bodies, not a world already emptied (an empty world's digest is the
      // hash's starting value).
      const std::string digest = line["digest"];
      // Sixteen hexadecimal digits are a 64-bit value written with its leading zeros.
      EXPECT_EQ(digest.size(), 16u);
      EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << digest;
      EXPECT_NE(digest, "cbf29ce484222325");
    }
    variants += line["ev"] == "animation_variant";
  }
  EXPECT_EQ(results, 1);
  // Without such an event the two traces might differ for some reason other than the random
  // choices.
  EXPECT_GT(variants, 0);
}

TEST_F(CommandLine, BadFlagsAndValuesExitWithStatusTwoAndAMessage) {
  // The event name is one the reader does not know. The expected message names the file and the
  // line, `bad.jsonl:1`.
  const fs::path badInput = dir / "bad.jsonl";
  WriteFile(badInput, "{\"t\": 1, \"ev\": \"wave\"}\n");
  // With this link one case gives the same file two names. The target does not exist, so the clash
  // has to be found from the paths rather than by comparing two existing files.
  fs::create_symlink(dir / "run", dir / "link");  // to a file not made yet
  struct Case {
    std::string arguments;
    std::string says;
  };
  // `says` is a fragment that the output must contain, not the whole message. The seed
  // 18446744073709551616 is 2 to the power 64, one more than an unsigned 64-bit number can hold.
  const Case cases[] = {
      {"--no-such-flag", "no-such-flag"},
      {"--headless --seconds soon", "seconds"},
      {"--headless --stage 0", "stage"},
      {"--headless --input /no/such/file", "input"},
      {"--headless --input " + badInput.string(), "bad.jsonl:1"},
      // A device never ends: refused at once rather than read until memory runs out.
      {"--headless --input /dev/zero", "/dev/zero: not a regular file or a pipe"},
      {"--headless --autoplay=sometimes", "autoplay"},
      {"--headless --screenshot x.png", "screenshot"},
      {"--headless --stage 0", "--stage: must be 1 or more"},
      {"--headless --stages 0", "--stages: must be 1 or more"},
      {"--headless --seconds nan", "--seconds: must be a number of seconds, 0 or more"},
      {"--headless --seconds inf", "--seconds: must be a number of seconds, 0 or more"},
      {"--headless --seconds -1", "--seconds: must be a number of seconds, 0 or more"},
      {"--headless --seed -1", "--seed: must be a whole number from 0 to"},
      {"--headless --seed 18446744073709551616", "--seed: must be a whole number from 0 to"},
      {"--headless --at 2", "--at: only with --screenshot"},
      // Every number the same way: decimal digits, never empty, never in another base.
      {"--headless --stage 0x10", "--stage: must be 1 or more"},
      {"--headless --stage ''", "--stage: must be 1 or more"},
      {"--headless --stage ' 2'", "--stage: must be 1 or more"},
      {"--headless --stages 0x2", "--stages: must be 1 or more"},
      {"--headless --seconds ''", "--seconds: must be a number of seconds"},
      {"--headless --seconds 0x10", "--seconds: must be a number of seconds"},
      {"--headless --seed 0x10", "--seed: must be a whole number"},
      {"--headless --seed ''", "--seed: must be a whole number"},
      {"--headless --window 0x10x736", "--window"},
      {"--headless --trace ''", "--trace"},
      {"--headless --autoplay=", "--autoplay=: an empty value"},
      {"--headless --trace=", "--trace=: an empty value"},
      // Two files written at once, or the input written over before it is read.
      {"--headless --trace " + (dir / "run").string() + " --record " + (dir / "run").string(),
       "--trace: must not be the --record file"},
      {"--headless --trace " + (dir / "link").string() + " --record " + (dir / "run").string(),
       "--trace: must not be the --record file"},
      {"--headless --input " + badInput.string() + " --trace " + badInput.string(),
       "--trace: must not be the --input file"},
      {"--screenshot x.png --at nan", "--at: must be a number of seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // The data folder goes last, after the arguments under test, and keeps these runs away from a
    // real player's record.
    const ProgramRun run = Stadium(c.arguments + " --data-dir " + (dir / "d").string(), true);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
  }
}

// A trace, a recording or a picture written where the data folder keeps its files would cut the
// player's record short before the run reads it: refused, under any spelling of the path.
TEST_F(CommandLine, AnOutputOverTheDataFolderFilesIsRefusedAndTheRecordKept) {
  const fs::path data = dir / "data";
  // The count of 57 differs from the default record's 0, so a store replaced by a fresh default
  // would be noticed as well as one cut short.
  const std::string store = R"({"save": "{\"coinCount\":57}"})";
  WriteFile(data / "preferences.json", store);
  fs::create_symlink(data / "preferences.json", dir / "link.json");
  const std::string record = (data / "preferences.json").string();
  // The record is named directly, through `..` and through the link, and for each kind of output.
  // The activations log is refused although it does not exist yet.
  const std::string cases[] = {
      "--headless --record " + record,
      "--headless --record " + (data / ".." / "data" / "preferences.json").string(),
      "--headless --record " + (dir / "link.json").string(),
      "--headless --trace " + record,
      "--headless --record " + (data / "activations.log").string(),
      "--screenshot " + record,
  };
  for (const std::string& arguments : cases) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = Stadium(arguments + " --data-dir " + data.string(), true);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("which the data folder keeps"), std::string::npos) << run.out;
    // Checked after every case, so a damaged store is reported with the arguments that damaged it.
    EXPECT_EQ(ReadFile(data / "preferences.json"), store);
  }
  // A folder that does not exist yet is spared too, and a file beside the record is no concern.
  EXPECT_EQ(Stadium("--headless --record " + (dir / "new" / "preferences.json").string() +
                    " --data-dir " + (dir / "new").string())
                .status,
            2);
  EXPECT_EQ(Stadium("--headless --seconds 1 --record " + (data / "run.jsonl").string() +
                    " --data-dir " + data.string())
                .status,
            0);
}

TEST_F(CommandLine, ListStagesPrintsTheBuildList) {
  const ProgramRun run = Stadium("--list-stages --data-dir " + (dir / "d").string());
  ASSERT_EQ(run.status, 0);
  // A line holds the index, two spaces and the file name. The start-up scene takes index 0, so a
  // stage's number is its index in the list.
  EXPECT_NE(run.out.find("0  00_startup.json"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1  03_golf.json"), std::string::npos) << run.out;
}

TEST_F(CommandLine, OnlyAWindowLoadsTheWindowsAndTheSpeakersLibraries) {
  // The dynamic loader names every library it opens.
  const struct {
    std::string arguments;
    // Removing the display variables lets the windowed run get as far as loading its libraries
    // without opening a window on the tester's screen.
    std::string prefix;
    bool window;
  } runs[] = {
      {"--list-stages", "", false},
      {"--headless --seconds 1", "", false},
      {"", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ", true},
  };
  for (const auto& r : runs) {
    // LD_DEBUG=files makes the loader print the libraries as it opens them. The status is not
    // checked, because the run without a display is expected to fail.
    const ProgramRun run = Stadium(r.arguments + " --data-dir " + (dir / "d").string(), true,
                                   "env " + r.prefix + "LD_DEBUG=files ");
    const bool module = run.out.find("libstadium_window.so") != std::string::npos;
    const bool sdl = run.out.find("libSDL2") != std::string::npos;
    EXPECT_EQ(module, r.window) << r.arguments;
    EXPECT_EQ(sdl, r.window) << r.arguments;
  }
}

TEST_F(CommandLine, AStartStageGoesThroughTheClamp) {
  // A start stage past the end of the build list clamps to its last stage; stop on time, since
  // only the start stage matters here.
  const ProgramRun list = Stadium("--list-stages");
  ASSERT_EQ(list.status, 0);
  // The list has one line per scene and counts from 0, so ten lines would give a last index of 9.
  const int lastIndex = static_cast<int>(std::count(list.out.begin(), list.out.end(), '\n')) - 1;
  ASSERT_GE(lastIndex, 1) << list.out;
  const ProgramRun run =
      Stadium("--headless --stage 99 --seconds 4 --trace - --data-dir " + (dir / "d").string());
  ASSERT_EQ(run.status, 0);
  // The start-up scene is loaded first, so later loads overwrite its index; -1 remains if nothing
  // was loaded.
  int lastStageLoaded = -1;
  for (const auto& line : Lines(run.out)) {
    if (line["ev"] == "scene_loaded")
      lastStageLoaded = line["index"];
  }
  EXPECT_EQ(lastStageLoaded, lastIndex) << "stage 99 clamps to the last stage";
}

TEST_F(CommandLine, ATraceThatCannotBeWrittenEndsTheRunWithAMessageAndStatusOne) {
  // /dev/full can be opened, but every write to it fails for lack of space, so this reaches the
  // failure of writing and not that of opening.
  const ProgramRun run =
      Stadium("--headless --seconds 30 --trace /dev/full --data-dir " + (dir / "d").string(), true);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(
      run.out.find("stadium: writing the trace to /dev/full failed (No space left on device)"),
      std::string::npos)
      << run.out;
}

TEST_F(CommandLine, WithoutADisplayAWindowedRunSaysSoInOneLineAndStops) {
  const ProgramRun run = Stadium("--data-dir " + (dir / "d").string(), true,
                                 "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
  EXPECT_EQ(run.status, 1);
  // Exactly one line break: the message must not be buried among a library's own complaints.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;
}

TEST_F(CommandLine, ARefusedStartUpSceneEndsTheRunWithStatusOne) {
  const fs::path assets = dir / "assets";
  // The scene is broken in a copy, so the source assets stay as they are for the other tests.
  fs::copy(STADIUM_SOURCE_ASSETS_DIR, assets, fs::copy_options::recursive);
  WriteFile(assets / "scenes" / "00_startup.json", R"({"objects": [{"name": 3}]})");
  const ProgramRun run = Stadium(
      "--headless --seconds 30 --assets " + assets.string() + " --data-dir " + (dir / "d").string(),
      true);
  EXPECT_EQ(run.status, 1);
  // Two messages are wanted: this one says where the scene is wrong, `/[0]` being its first
  // object, and the next says what that means for the run.
  EXPECT_NE(run.out.find("00_startup.json: /[0]: name: expected a non-empty string"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("stadium: the start-up scene could not be loaded"), std::string::npos)
      << run.out;
}

// The splash stayed up for ever, and a headless run ended with status 0 and no result.
TEST_F(CommandLine, ARefusedFirstStageEndsTheRunWithStatusOneAndALaterOneIsPassedBy) {
  const fs::path assets = dir / "assets";
  fs::copy(STADIUM_SOURCE_ASSETS_DIR, assets, fs::copy_options::recursive);
  // The second stage of the build list is refused.
  const std::string second =
      engine::Json::parse(ReadFile(assets / "scenes" / "list.json"))["scenes"][2];
  WriteFile(assets / "scenes" / second, R"({"objects": [{"name": 3}]})");
  const std::string common = " --assets " + assets.string() + " --data-dir " + (dir / "d").string();
  // Starting at the refused stage leaves nothing to play, so the run must end by itself although
  // no time limit is given.
  ProgramRun run = Stadium("--headless --autoplay --stage 2" + common, true);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(second + ": /[0]: name: expected a non-empty string"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("stadium: the scene of the stage to start at could not be loaded"),
            std::string::npos)
      << run.out;
  // Refused after stage 1's clear, its screen stays up and NEXT goes on to stage 3.
  run = Stadium("--headless --autoplay --stages 2 --trace -" + common);
  EXPECT_EQ(run.status, 0);
  std::vector<int> cleared;
  for (const auto& line : Lines(run.out)) {
    if (line["ev"] == "stage_result" && line["result"] == "Clear")
      cleared.push_back(line["stage"]);
  }
  // Stage 2 gives no result and does not use up one of the two stages asked for, so the run goes
  // on until stage 3 is cleared.
  EXPECT_EQ(cleared, (std::vector<int>{1, 3}));
}

TEST_F(CommandLine, BytesThatAreNotUtf8InALoggedPathAreReplacedAndTheRunGoesOn) {
  // The warning about the broken store names the folder, whose name is not valid UTF-8.
  const fs::path data = dir / "data\xff\xfe";
  WriteFile(data / "preferences.json", "{broken");
  const ProgramRun run =
      Stadium("--headless --seconds 4 --trace - --data-dir '" + data.string() + "'");
  ASSERT_EQ(run.status, 0);
  bool warned = false, stageLoaded = false, saved = false;
  for (const auto& line : Lines(run.out)) {
    // Each bad byte becomes the replacement character, EF BF BD in UTF-8, so the two bytes turn
    // into six in the logged text.
    warned |= line["ev"] == "log" && line["level"] == "warning" &&
              line["text"].get<std::string>().find(
                  "data\xEF\xBF\xBD\xEF\xBF\xBD/preferences.json") != std::string::npos;
    stageLoaded |= line["ev"] == "scene_loaded" && line["index"] == 1;
    saved |= line["ev"] == "save";
  }
  EXPECT_TRUE(warned) << run.out;
  EXPECT_TRUE(stageLoaded);
  EXPECT_TRUE(saved);
  // Only the logged text is changed: the file is found under the folder's original bytes.
  EXPECT_EQ(ReadFile(data / "preferences.json.unreadable-1"), "{broken");
}

}  // namespace
