// A run recorded with --record and replayed with --input, through the real program.
#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/program_run.h"
#include "support/window_picture.h"

using namespace testing_support;

namespace {

std::vector<engine::Json> Results(const std::vector<engine::Json>& trace) {
  std::vector<engine::Json> results;
  for (const auto& line : trace) {
    if (line["ev"] == "stage_result")
      results.push_back(line);
  }
  return results;
}

// The replay's trace is the recorded run's, less what only a window writes: its audio device's
// complaints in the log.
void ExpectSameRun(const fs::path& recordedTrace, const fs::path& replayedTrace) {
  const auto recorded = Lines(ReadFile(recordedTrace));
  const auto replayed = Lines(ReadFile(replayedTrace));
  // A fatal assertion in a helper leaves only the helper, so the calling test carries on after a
  // failure here.
  ASSERT_FALSE(replayed.empty());
  EXPECT_EQ(Results(replayed), Results(recorded));
  // Index of the first replayed line not yet matched. It grows only while it is below the size, so
  // it can reach the size but never pass it.
  size_t next = 0;
  for (const auto& line : recorded) {
    // Both traces are walked in step. With recorded A, log, B and replayed A, B, the first A
    // matches, the log line differs from B and is passed over, then B matches. Equality is tested
    // first, so a log line that both runs wrote is matched like any other.
    if (next < replayed.size() && line == replayed[next]) {
      ++next;
    } else if (line["ev"] != "log") {
      ADD_FAILURE() << "recorded: " << line.dump() << "\nreplayed: "
                    << (next < replayed.size() ? replayed[next].dump() : "nothing");
      // Stop at the first difference: the two traces are out of step from here, and each later
      // line would only repeat the failure.
      return;
    }
  }
  // Replayed lines left over are a difference too. The message is built only when the check fails,
  // and then next is below the size, so the index is valid.
  EXPECT_EQ(next, replayed.size()) << "replayed only: " << replayed[next].dump();
}

class RecordReplay : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempDir("record"); }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    fs::remove_all(dir, ec);
  }
  // A replay of `record` with a data folder of its own, writing its trace to `trace`.
  ProgramRun Replay(const fs::path& record, const fs::path& trace, const std::string& more = "") {
    // The trace's stem names the data folder: reseeded.jsonl gives replayed-reseeded, so two
    // replays in one test share no stored state. The extra arguments are joined straight onto that
    // path and must begin with a space.
    return Stadium("--headless --input " + record.string() + " --trace " + trace.string() +
                       " --data-dir " + (dir / ("replayed-" + trace.stem().string())).string() +
                       more,
                   true);
  }
  fs::path dir;
};

// The golf stage: its hit-stop holds the game's clock still for a few frames, and the recording
// keeps the time that passed, so the replay stops where the run did.
TEST_F(RecordReplay, AHeadlessRunRecordsTooAndReplaysWithItsOwnSeed) {
  const fs::path record = dir / "run.jsonl";
  const ProgramRun run =
      Stadium("--headless --autoplay --stage 1 --stages 1 --seed 7 --record " + record.string() +
                  " --trace " + (dir / "recorded.jsonl").string() + " --data-dir " +
                  (dir / "data").string(),
              true);
  ASSERT_EQ(run.status, 0) << run.out;
  const auto lines = Lines(ReadFile(record));
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines.front(),
            engine::Json::parse(R"({"t": 0, "ev": "record", "seed": 7, "stage": 1})"));
  EXPECT_EQ(lines.back()["ev"], "end");
  EXPECT_EQ(lines.back()["reason"], "stages");

  ASSERT_EQ(Replay(record, dir / "replayed.jsonl").status, 0);
  EXPECT_NE(ReadFile(dir / "recorded.jsonl").find(R"("ev":"time_scale")"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "replayed.jsonl"), ReadFile(dir / "recorded.jsonl"));
  // A seed on the command line is the replay's own: another run.
  ASSERT_EQ(Replay(record, dir / "reseeded.jsonl", " --seed 8").status, 0);
  EXPECT_NE(ReadFile(dir / "reseeded.jsonl"), ReadFile(dir / "recorded.jsonl"));
}

TEST_F(RecordReplay, WhatCannotBeRecordedOrReplayedIsRefusedWithWhy) {
  const fs::path record = dir / "run.jsonl";
  // The shortest input used here: a header and one frame, numbered 1.
  WriteFile(record,
            "{\"t\": 0, \"ev\": \"record\", \"seed\": 3}\n"
            "{\"t\": 0.017, \"frame\": 1, \"ev\": \"frame\", \"dt\": 0.0166666675}\n");
  const fs::path broken = dir / "broken.jsonl";
  WriteFile(broken,
            "{\"t\": 0, \"ev\": \"record\", \"seed\": 3}\n"
            "{\"t\": 0.017, \"frame\": 2, \"ev\": \"frame\", \"dt\": 0.0166666675}\n");
  const std::string data = " --data-dir " + (dir / "data").string();
  const std::string input = ReadFile(record);
  // Each message is a fragment to find in the output, not the whole text. Two cases name the input
  // as the record as well, once through a "." folder, so comparing the paths as plain text would
  // miss the second.
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"--record " + (dir / "missing" / "r.jsonl").string(),
       "cannot write the record to " + (dir / "missing" / "r.jsonl").string()},
      {"--record ''", "--record"},
      {"--input " + record.string() + " --record " + record.string(), "--input file"},
      {"--input " + record.string() + " --record " + (dir / "." / "run.jsonl").string(),
       "--input file"},
      {"--input " + record.string() + " --autoplay", "recorded run"},
      {"--input " + broken.string(), broken.string() + ":2: \"frame\" must be 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = Stadium("--headless " + c.arguments + data, true);
    // Refused arguments end with status 2, while a run that starts and then fails to write its
    // record ends with 1, as the /dev/full test expects.
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
  EXPECT_EQ(ReadFile(record), input) << "the input is left as it was";
}

TEST_F(RecordReplay, ARecordThatCannotBeWrittenEndsTheRunWithAMessage) {
  // On Linux this device opens normally and fails each write as if the disk were full, so the
  // error comes during the run and not when the record is opened.
  if (!fs::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full to fill";
  const ProgramRun run = Stadium(
      "--headless --seconds 5 --record /dev/full --trace - --data-dir " + (dir / "data").string(),
      true);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("stadium: writing the record to /dev/full failed"), std::string::npos)
      << run.out;
  const auto lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["reason"], "record failed");
  EXPECT_LT(lines.back()["t"].get<double>(), 1) << "not played on to the end";
}

// Windowed runs need a display: run these under Xvfb (the Makefile does).
class WindowRun : public RecordReplay {
 protected:
  void SetUp() override {
    if (!HasDisplay())
      GTEST_SKIP() << "no display";
    // Reached only with a display. A skipped test still goes through TearDown, where the path is
    // then empty and there is nothing to remove.
    RecordReplay::SetUp();
  }
};

// A catcher stage: the bin follows the finger pixel by pixel, on a window's screen of its own
// size, so a replay that moved a touch by the least amount would read differently.
TEST_F(WindowRun, ARecordedWindowedRunReplaysHeadlessToItsResultsAndTrace) {
  const fs::path record = dir / "run.jsonl";
  const ProgramRun run =
      Stadium("--autoplay --stage 6 --stages 1 --seed 7 --record " + record.string() + " --trace " +
                  (dir / "recorded.jsonl").string() + " --data-dir " + (dir / "data").string(),
              true);
  ASSERT_EQ(run.status, 0) << run.out;
  ASSERT_EQ(Replay(record, dir / "replayed.jsonl").status, 0);
  ExpectSameRun(dir / "recorded.jsonl", dir / "replayed.jsonl");
  // Without this the comparison above could pass on two runs that both ended with no result.
  EXPECT_FALSE(Results(Lines(ReadFile(dir / "replayed.jsonl"))).empty());
}

// The headless screen is the default window's: the same seed plays the same run in both, the
// drag stages (4 and 6) too, which go by the pixel.
TEST_F(WindowRun, AFixedFrameWindowAndAHeadlessRunGiveTheSameDigests) {
  const std::string run = "--autoplay --stage 4 --stages 3 --seed 3 --data-dir ";
  ASSERT_EQ(Stadium(run + (dir / "a").string() + " --fixed-frames --trace " +
                    (dir / "window.jsonl").string())
                .status,
            0);
  ASSERT_EQ(Stadium(run + (dir / "b").string() + " --headless --trace " +
                    (dir / "headless.jsonl").string())
                .status,
            0);
  const auto digests = [](const fs::path& trace) {
    std::vector<std::string> out;
    for (const auto& line : Lines(ReadFile(trace))) {
      if (line["ev"] == "stage_result")
        out.push_back(line["result"].get<std::string>() + " " + line["digest"].get<std::string>());
    }
    return out;
  };
  const auto window = digests(dir / "window.jsonl");
  EXPECT_EQ(window.size(), 3u);
  EXPECT_EQ(window, digests(dir / "headless.jsonl"));
}

TEST_F(WindowRun, ARunClosedByItsWindowReplaysToTheSameEnd) {
  // This run has no stage or time limit of its own; the interrupt after 2 s ends it. Its exit
  // status is not checked, and the record's last line shows how it ended.
  const fs::path record = dir / "run.jsonl";
  // SDL turns an interrupt into the quit a closed window sends.
  Stadium("--record " + record.string() + " --trace " + (dir / "recorded.jsonl").string() +
              " --data-dir " + (dir / "data").string(),
          true, "timeout -s INT 2 ");
  const auto lines = Lines(ReadFile(record));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["ev"], "end");
  EXPECT_EQ(lines.back()["reason"], "window closed");
  ASSERT_EQ(Replay(record, dir / "replayed.jsonl").status, 0);
  ExpectSameRun(dir / "recorded.jsonl", dir / "replayed.jsonl");
  const auto replayed = Lines(ReadFile(dir / "replayed.jsonl"));
  ASSERT_FALSE(replayed.empty());
  EXPECT_EQ(replayed.back()["reason"], "window closed");
  // The same reason is not enough: the replay must also stop on the same frame as the recording.
  EXPECT_EQ(replayed.back()["frame"], lines.back()["frame"]);
}

}  // namespace
