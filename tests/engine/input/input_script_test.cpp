/*
 * Feeds small scripts of JSON lines to ReadInputScript and checks the events that come out, or the
 * error and the place it names. The fixture writes each script to a temporary folder, while the
 * pipe test sends its text through a FIFO instead. Together the tests fix the rules of the format:
 * positions as fractions, lines in time order unless an event carries its frame, frame lines
 * numbered from 1, and a limit on the length of a line.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <thread>
#include <tuple>

#include "engine/core/project_fixture.h"

namespace engine::test_support {
namespace {

// Inside this namespace the fixture's name hides the engine's type of the same name, so the tests
// write engine::InputScript in full.
class InputScript : public ::testing::Test {
 protected:
  // Every call writes to the same path, so a script has to be read before the next one is written.
  // The path is returned because error texts begin with it.
  std::string Write(const std::string& text) {
    const fs::path file = dir.Path() / "input.jsonl";
    WriteFile(file, text);
    return file.string();
  }
  TempDir dir{"input"};
};

TEST_F(InputScript, PositionsAreScreenFractionsFromTheBottomLeft) {
  // Six lines carry events and give seven, since "key" makes two. The blank line adds none, and
  // the line ending in a carriage return reads like the others.
  const std::string file = Write(
      "{\"t\": 0, \"ev\": \"down\", \"x\": 0.5, \"y\": 0.25}\n"
      "\n"
      "{\"t\": 0.5, \"ev\": \"move\", \"x\": 0, \"y\": 1}\n"
      "{\"t\": 0.5, \"ev\": \"up\", \"x\": 1, \"y\": 0}\r\n"
      "{\"t\": 2, \"ev\": \"key\", \"key\": \"R\"}\n"
      "{\"t\": 3, \"ev\": \"keydown\", \"key\": \"Left Shift\"}\n"
      "{\"t\": 4, \"ev\": \"keyup\", \"key\": \"Left Shift\"}\n");
  const Result<engine::InputScript> read = ReadInputScript(file);
  ASSERT_TRUE(read) << read.GetError().Text();
  const std::vector<InputEvent>& events = read->events;
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::Down);
  // An event without a position gives (-1, -1), which no expected fraction equals, so the check
  // fails instead of reading an empty optional.
  const auto fraction = [&](size_t i) {
    return events[i].fraction ? std::pair(events[i].fraction->x, events[i].fraction->y)
                              : std::pair(-1.0, -1.0);
  };
  EXPECT_EQ(fraction(0), std::pair(0.5, 0.25));
  EXPECT_EQ(events[1].kind, InputEvent::Kind::Move);
  EXPECT_EQ(fraction(1), std::pair(0.0, 1.0));
  EXPECT_DOUBLE_EQ(events[1].time, 0.5);
  EXPECT_EQ(events[2].kind, InputEvent::Kind::Up);
  EXPECT_EQ(fraction(2), std::pair(1.0, 0.0));
  EXPECT_EQ(events[3].kind, InputEvent::Kind::Key);
  EXPECT_EQ(events[3].key, "R");
  EXPECT_DOUBLE_EQ(events[3].time, 2);
  // "key" is a press and a release at the same time; "keydown" and "keyup" hold it between.
  const std::pair<InputEvent::Kind, double> keys[] = {
      {InputEvent::Kind::KeyUp, 2}, {InputEvent::Kind::Key, 3}, {InputEvent::Kind::KeyUp, 4}};
  // Index 4 is the release made by the "key" line at time 2, 5 the press of "keydown" at 3, and 6
  // the release of "keyup" at 4.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(events[4 + i].kind, keys[i].first) << i;
    EXPECT_DOUBLE_EQ(events[4 + i].time, keys[i].second) << i;
  }
  EXPECT_EQ(events[6].key, "Left Shift");
}

TEST_F(InputScript, PauseAndResumeNeedNoPosition) {
  // Both lines have the same time, which is allowed: only an earlier time is out of order, and
  // equal ones keep the order of the file.
  const std::string file = Write(
      "{\"t\": 1, \"ev\": \"pause\"}\n"
      "{\"t\": 1, \"ev\": \"resume\"}\n");
  const Result<engine::InputScript> read = ReadInputScript(file);
  ASSERT_TRUE(read) << read.GetError().Text();
  const std::vector<InputEvent>& events = read->events;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::Pause);
  EXPECT_EQ(events[1].kind, InputEvent::Kind::Resume);
  EXPECT_FALSE(events[1].fraction);
}

TEST_F(InputScript, BadLineIsRefusedWithFileAndLine) {
  // Goes before and after each bad line. Its time of 0.1 is what makes the case at 0.05 too early.
  const std::string good = "{\"t\": 0.1, \"ev\": \"down\", \"x\": 0.5, \"y\": 0.5}\n";
  struct Case {
    const char* what;
    std::string line;
    std::string message;
  };
  // Each message is a part of the expected text, often just the key at fault. Some values sit
  // right at a limit: 18446744073709551616 is 2 to the 64th, one past the largest seed, and 1e300
  // fits a double but is far above the largest float, about 3.4e38.
  const Case cases[] = {
      {"not JSON", "t=1 down", ":2:2: syntax error"},
      {"JSON but not an object", "[1, 2]", "not a JSON object"},
      {"no time", R"({"ev": "down", "x": 0.5, "y": 0.5})", "\"t\""},
      {"negative time", R"({"t": -1, "ev": "down", "x": 0.5, "y": 0.5})", "\"t\""},
      {"unknown event", R"({"t": 1, "ev": "tap", "x": 0.5, "y": 0.5})", "\"ev\""},
      {"no event", R"({"t": 1, "x": 0.5, "y": 0.5})", "\"ev\""},
      {"event not a string", R"({"t": 1, "ev": 3, "x": 0.5, "y": 0.5})", "\"ev\""},
      {"key without key", R"({"t": 1, "ev": "key"})", "\"key\""},
      {"keyup without key", R"({"t": 1, "ev": "keyup"})", "\"key\""},
      {"pointer without y", R"({"t": 1, "ev": "move", "x": 0.5})", "\"y\""},
      {"earlier than the line before", R"({"t": 0.05, "ev": "up", "x": 0.5, "y": 0.5})",
       "time order"},
      // The lines of a recorded run.
      {"event at frame 0", R"({"t": 1, "frame": 0, "ev": "up", "x": 0.5, "y": 0.5})",
       "\"frame\" must be a frame number"},
      {"event at a fractional frame", R"({"t": 1, "frame": 2.5, "ev": "up", "x": 0.5, "y": 0.5})",
       "\"frame\" must be a frame number"},
      {"frame line out of turn", R"({"t": 1, "frame": 2, "ev": "frame", "dt": 0.02})",
       "\"frame\" must be 1"},
      {"frame line without its number", R"({"t": 1, "ev": "frame", "dt": 0.02})",
       "\"frame\" must be 1"},
      {"negative time step", R"({"t": 1, "frame": 1, "ev": "frame", "dt": -0.02})", "\"dt\""},
      {"time step no float holds", R"({"t": 1, "frame": 1, "ev": "frame", "dt": 1e300})", "\"dt\""},
      {"seed not whole", R"({"t": 1, "ev": "record", "seed": 1.5})", "\"seed\""},
      {"negative seed", R"({"t": 1, "ev": "record", "seed": -1})", "\"seed\""},
      {"seed past 64 bits", R"({"t": 1, "ev": "record", "seed": 18446744073709551616})",
       "\"seed\""},
      {"stage 0", R"({"t": 1, "ev": "record", "seed": 1, "stage": 0})", "\"stage\""},
      {"end reason not text", R"({"t": 1, "ev": "end", "reason": 3})", "\"reason\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = Write(good + c.line + "\n" + good);
    const Result<engine::InputScript> read = ReadInputScript(file);
    ASSERT_FALSE(read);
    const std::string error = read.GetError().Text();
    EXPECT_EQ(read.GetError().line, 2);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind(file + ":2:", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// Without its frame number the last line would be refused, as its time of 0.017 comes after 0.033.
TEST_F(InputScript, AnEventGivenItsFrameIsDueThereWhateverItsTime) {
  // An event moved a frame later by hand, its "t" left as it was, after the next frame's line.
  const std::string file = Write(
      "{\"t\": 0, \"ev\": \"record\", \"seed\": 1}\n"
      "{\"t\": 0.017, \"frame\": 1, \"ev\": \"frame\", \"dt\": 0.0166}\n"
      "{\"t\": 0.033, \"frame\": 2, \"ev\": \"frame\", \"dt\": 0.0166}\n"
      "{\"t\": 0.017, \"frame\": 2, \"ev\": \"down\", \"x\": 0.5, \"y\": 0.5}\n");
  const Result<engine::InputScript> script = ReadInputScript(file);
  ASSERT_TRUE(script) << script.GetError().Text();
  // The record and frame lines are not events, so only the press is counted.
  ASSERT_EQ(script->events.size(), 1u);
  EXPECT_EQ(script->events[0].frame, 2);
}

TEST_F(InputScript, APipeIsReadToItsEndButADeviceAFolderOrARunawayLineIsRefused) {
  const fs::path pipe = dir.Path() / "pipe";
  // Opening a FIFO blocks until its other end is opened too, so the writer needs a thread of its
  // own and is joined only after the read; joining first would hang. The tuple holds success, the
  // number of events and the error text.
  const auto throughPipe = [&](const std::string& text) {
    fs::remove(pipe);
    EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] {
      std::ofstream out(pipe, std::ios::binary);
      out << text;
    });
    const Result<engine::InputScript> read = ReadInputScript(pipe.string());
    writer.join();
    return read ? std::tuple{true, read->events.size(), std::string()}
                : std::tuple{false, size_t{0}, read.GetError().Text()};
  };
  const std::string good = "{\"t\": 0.1, \"ev\": \"down\", \"x\": 0.5, \"y\": 0.5}\n";
  EXPECT_EQ(throughPipe(good + good), std::tuple(true, size_t{2}, std::string()));
  // A line that never ends is given up at its limit, not read until memory runs out.
  const auto [read, count, error] = throughPipe(good + std::string(kLongestScriptLine + 1, ' '));
  EXPECT_FALSE(read);
  EXPECT_EQ(error, pipe.string() + ":2: a line longer than 1048576 bytes");

  // The device would give zero bytes without end and never a newline. Both paths are refused for
  // what they are, so the error has no line number.
  for (const std::string& device : {std::string("/dev/zero"), dir.Path().string()}) {
    const Result<engine::InputScript> read = ReadInputScript(device);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.GetError().Text(), device + ": not a regular file or a pipe");
  }
}

TEST_F(InputScript, MissingFileIsReported) {
  const Result<engine::InputScript> read = ReadInputScript((dir.Path() / "none.jsonl").string());
  ASSERT_FALSE(read);
  // Only the text up to the parenthesis is checked, not the reason given inside it.
  EXPECT_EQ(
      read.GetError().Text().rfind((dir.Path() / "none.jsonl").string() + ": cannot be read (", 0),
      0u)
      << read.GetError().Text();
}

}  // namespace
}  // namespace engine::test_support
