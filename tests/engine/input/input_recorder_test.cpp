/*
 * Records a run of uneven frames through InputRecorder, reads the file back with ReadInputScript,
 * and replays it in a second engine through ReplayFrames. The clock time, pause state and applied
 * events noted after each recorded frame are what the replay is held to, compared exactly. The
 * engine owns the recorder, so the file is read only after End and once that engine has gone out
 * of scope. A second test covers a path that cannot be opened and a file whose writes fail.
 */
#include "engine/input/input_recorder.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/core/project_fixture.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/replay_frames.h"

namespace engine::test_support {
namespace {

using Kind = InputEvent::Kind;

EngineDef Def() {
  EngineDef def;
  def.echoLog = false;
  def.screenWidth = 414;
  def.screenHeight = 736;
  return def;
}

// Opens the recorder before the engine takes ownership of it. Moving the unique_ptr leaves the
// object where it is, so the returned reference holds as long as the engine keeps the system. The
// stage is fixed at 3, which the read-back expects.
InputRecorder& AddRecorder(Engine& engine, const fs::path& file, std::uint64_t seed) {
  auto owned = std::make_unique<InputRecorder>(engine);
  InputRecorder& recorder = *owned;
  const Status opened = recorder.Open(file.string(), seed, 3);
  EXPECT_TRUE(opened) << opened.GetError().Text();
  engine.AddSystem(std::move(owned));
  return recorder;
}

// What one frame gave the game.
struct FrameSeen {
  double time;
  bool paused;
  std::vector<InputEvent> events;
};

// A window's run: events pushed between frames of uneven length, a stall, a pause, the window
// made larger.
const float kTimes[] = {0.0123456789f, kFrame, 0.5f, kFrame, 0.0071f, kFrame, kFrame};

// `frame` counts from 0 while the script counts from 1, so what is pushed for case 1 is expected
// at frame 2 of the recording.
void BeforeFrame(Engine& engine, size_t frame) {
  InputSystem& input = engine.GetSystem<InputSystem>();
  switch (frame) {
    case 1:
      input.Push({Kind::Down, 0, {123.4f, 567.8f}, ""});
      input.Push({Kind::Move, 0, {0.1f, 735.9f}, ""});
      break;
    case 2:
      // The quote and the backslash both need escaping in JSON, so the key comes back whole only
      // if writer and reader agree on it.
      input.Push({Kind::Key, 0, {}, "\"\\ Left Shift"});
      break;
    case 3:
      input.Push({Kind::KeyUp, 0, {}, "\"\\ Left Shift"});
      input.Push({Kind::Pause});
      break;
    case 4:
      // Twice the size each way, while paused. The release in case 5, at x 827.99, lies on this
      // larger screen only, so its fraction must be of 828 and not of 414.
      engine.SetScreenSize(828, 1472);
      break;
    case 5:
      input.Push({Kind::Resume});
      input.Push({Kind::Up, 0, {827.99f, 0.01f}, ""});
      break;
    default:
      break;
  }
}

// The run of a recording, read back: seed, time steps as the clock took them, each event at the
// frame that applied it, the end; then replayed by frame, the game sees every frame as it did.
TEST(InputRecorder, ARecordingReadsBackExactlyAndReplaysFrameForFrame) {
  TempDir dir{"record"};
  const fs::path file = dir.Path() / "run.jsonl";
  // The largest 64-bit value has no exact double, so a seed that passed through one would come
  // back changed.
  const std::uint64_t seed = std::numeric_limits<std::uint64_t>::max();
  std::vector<float> taken;
  std::vector<FrameSeen> recorded;
  {
    Engine engine(Def());
    InputSystem& input = engine.GetSystem<InputSystem>();
    InputRecorder& recorder = AddRecorder(engine, file, seed);
    for (size_t i = 0; i < std::size(kTimes); ++i) {
      BeforeFrame(engine, i);
      engine.Frame(kTimes[i]);
      taken.push_back(engine.GetClock().DeltaTime());
      recorded.push_back({engine.GetClock().PreciseTime(), engine.IsPaused(), input.FrameEvents()});
    }
    recorder.End("window closed");
    EXPECT_FALSE(recorder.Failed()) << recorder.Failure();
  }

  const Result<InputScript> read = ReadInputScript(file.string());
  ASSERT_TRUE(read) << read.GetError().Text();
  const InputScript& script = *read;
  EXPECT_EQ(script.seed, seed);
  EXPECT_EQ(script.stage, 3);
  // Bit for bit; the stall as clamped, the paused frames with none.
  EXPECT_EQ(script.frameTimes, taken);
  // The third step asked for was 0.5 seconds; the clock took a third of a second, and that is what
  // the file must hold.
  EXPECT_FLOAT_EQ(taken[2], 1.0f / 3);
  EXPECT_EQ(taken[4], 0.0f);
  EXPECT_EQ(script.endReason, "window closed");
  ASSERT_EQ(script.screens.size(), 2u);
  EXPECT_EQ(std::tuple(script.screens[0].frame, script.screens[0].width, script.screens[0].height),
            std::tuple(1, 414, 736));
  EXPECT_EQ(std::tuple(script.screens[1].frame, script.screens[1].width, script.screens[1].height),
            std::tuple(5, 828, 1472));
  struct Expected {
    Kind kind;
    long long frame;
    Vector2 pixels;
    std::string key;
    Vector2 screen{414, 736};
  };
  const Expected expected[] = {
      {Kind::Down, 2, {123.4f, 567.8f}, ""},
      {Kind::Move, 2, {0.1f, 735.9f}, ""},
      {Kind::Key, 3, {}, "\"\\ Left Shift"},
      {Kind::KeyUp, 4, {}, "\"\\ Left Shift"},
      {Kind::Pause, 4, {}, ""},
      {Kind::Resume, 6, {}, ""},
      {Kind::Up, 6, {827.99f, 0.01f}, "", {828, 1472}},
  };
  ASSERT_EQ(script.events.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    const InputEvent& e = script.events[i];
    EXPECT_EQ(e.kind, expected[i].kind);
    EXPECT_EQ(e.frame, expected[i].frame);
    EXPECT_EQ(e.key, expected[i].key);
    const bool pointer = expected[i].kind == Kind::Down || expected[i].kind == Kind::Move ||
                         expected[i].kind == Kind::Up;
    // Asserted, not expected, because the fraction is dereferenced below for pointer events.
    ASSERT_EQ(e.fraction.has_value(), pointer);
    if (pointer) {
      // The fraction is a double; multiplied by the screen of its time and narrowed to float, it
      // must give the very pixel pushed.
      EXPECT_EQ(static_cast<float>(e.fraction->x * expected[i].screen.x), expected[i].pixels.x);
      EXPECT_EQ(static_cast<float>(e.fraction->y * expected[i].screen.y), expected[i].pixels.y);
    }
  }

  EngineDef otherScreen = Def();  // a run without a window has a screen of its own
  // Three times the recorded width and height. Positions are compared in pixels below, so a
  // fraction applied to this size would show: the move at x 0.1 would land at about 0.3.
  otherScreen.screenWidth = 1242;
  otherScreen.screenHeight = 2208;
  Engine engine(otherScreen);
  InputSystem& input = engine.GetSystem<InputSystem>();
  // The whole script is queued before the first frame. Each event waits for the frame it carries,
  // and HasPending at the end shows that none was left over.
  for (const InputEvent& e : script.events)
    input.Push(e);
  ReplayFrames frames(script);
  for (size_t i = 0; i < script.frameTimes.size(); ++i) {
    engine.Frame(frames.Next(engine, 1));
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    EXPECT_EQ(engine.GetClock().PreciseTime(), recorded[i].time);
    EXPECT_EQ(engine.IsPaused(), recorded[i].paused);
    const auto& events = input.FrameEvents();
    ASSERT_EQ(events.size(), recorded[i].events.size());
    for (size_t k = 0; k < events.size(); ++k) {
      EXPECT_EQ(events[k].kind, recorded[i].events[k].kind);
      EXPECT_EQ(events[k].key, recorded[i].events[k].key);
      EXPECT_EQ(events[k].position, recorded[i].events[k].position);
    }
  }
  EXPECT_FALSE(input.HasPending());
}

TEST(InputRecorder, AFileThatCannotBeWrittenIsRefusedAndAFailedWriteEndsTheRun) {
  TempDir dir{"record"};
  {
    Engine engine(Def());
    InputRecorder recorder(engine);
    const fs::path file = dir.Path() / "missing" / "run.jsonl";
    // The parent folder does not exist, so the file cannot be created.
    const Status opened = recorder.Open(file.string(), 1, 1);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.GetError().Text().find(file.string()), std::string::npos)
        << opened.GetError().Text();
  }
  // On Linux this device opens normally and fails each write as if the disk were full. Skipping
  // leaves the test here, after the check above has run.
  if (!fs::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full to fill";
  Engine engine(Def());
  InputRecorder& recorder = AddRecorder(engine, "/dev/full", 1);
  engine.Frame(kFrame);  // its lines are flushed at the frame's end
  EXPECT_TRUE(recorder.Failed());
  EXPECT_NE(recorder.Failure().find("/dev/full"), std::string::npos) << recorder.Failure();
  // The failed write itself makes the engine quit; End, called later with another reason, must not
  // replace this one.
  EXPECT_EQ(engine.QuitReason(), InputRecorder::kFailed);
  recorder.End("quit");  // after a failure, ends without more complaint
  EXPECT_EQ(engine.QuitReason(), InputRecorder::kFailed);
}

}  // namespace
}  // namespace engine::test_support
