/*
 * Drives an Engine frame by frame and checks what queued input events do to the state that can be
 * polled afterwards. Each test pushes its events first, then steps the engine and reads the
 * InputSystem after the step. An event waits in the queue until a frame reaches its time, or its
 * frame number if it carries one. A press or release shows for one frame, so it has to be read
 * right after the frame under test.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/project_fixture.h"

namespace engine::test_support {
namespace {

// Bundles what is polled after a frame, so that one comparison covers it and a failure shows the
// whole state.
struct PointerState {
  bool down, held, up;
  Vector2 position;
  bool operator==(const PointerState&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of PointerState.
std::ostream& operator<<(std::ostream& out, const PointerState& s) {
  return out << "{down " << s.down << " held " << s.held << " up " << s.up << " at " << s.position.x
             << "," << s.position.y << "}";
}

TEST(InputSystem, EventsApplyAtTheFrameThatReachesTheirTime) {
  EngineDef def;
  def.echoLog = false;
  Engine engine(def);
  InputSystem& input = engine.GetSystem<InputSystem>();
  // Frame n runs at t = n / 60.
  input.Push({InputEvent::Kind::Down, 0, {10, 20}, ""});
  input.Push({InputEvent::Kind::Move, 2.0 / 60, {15, 25}, ""});
  input.Push({InputEvent::Kind::Move, 2.0 / 60, {16, 26}, ""});
  input.Push({InputEvent::Kind::Up, 4.0 / 60, {17, 27}, ""});
  input.Push({InputEvent::Kind::Key, 5.0 / 60, {}, "R"});
  // Press and release fall due in the same frame: down and up both report true, while held is
  // already false because the release is applied last.
  input.Push({InputEvent::Kind::Down, 5.0 / 60, {1, 1}, ""});
  input.Push({InputEvent::Kind::Up, 5.0 / 60, {2, 2}, ""});

  const PointerState expected[] = {
      {true, true, false, {10, 20}},   // frame 1
      {false, true, false, {16, 26}},  // 2: both moves, the last one wins
      {false, true, false, {16, 26}},  // 3
      {false, false, true, {17, 27}},  // 4
      {true, false, true, {2, 2}},     // 5: a tap inside one frame
      {false, false, false, {2, 2}},   // 6
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    engine.Frame(kFrame);
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    EXPECT_EQ((PointerState{input.PointerDown(), input.PointerHeld(), input.PointerUp(),
                            input.PointerPosition()}),
              expected[i]);
    EXPECT_EQ(input.KeyDown("R"), i == 4);
  }
  EXPECT_FALSE(input.HasPending());
}

TEST(InputSystem, KeysAreHeldFromPressToReleaseAndPressesAreCounted) {
  EngineDef def;
  def.echoLog = false;
  Engine engine(def);
  InputSystem& input = engine.GetSystem<InputSystem>();
  input.Push({InputEvent::Kind::Key, 0, {}, "W"});
  input.Push({InputEvent::Kind::KeyUp, 3.0 / 60, {}, "W"});
  // Pressed and released inside one frame: held for that frame only.
  input.Push({InputEvent::Kind::Key, 4.0 / 60, {}, "V"});
  input.Push({InputEvent::Kind::KeyUp, 4.0 / 60, {}, "V"});
  input.Push({InputEvent::Kind::Down, 4.0 / 60, {1, 1}, ""});
  input.Push({InputEvent::Kind::Up, 5.0 / 60, {1, 1}, ""});
  input.Push({InputEvent::Kind::Down, 6.0 / 60, {1, 1}, ""});
  // The release at 3/60 is applied in frame 3 before the state is read, so W counts as held in
  // frames 1 and 2 only.
  const bool wHeld[] = {true, true, false, false, false, false};
  const bool vHeld[] = {false, false, false, true, false, false};
  // A running total, not a per-frame flag: the Down in frame 4 makes it 1, the Up in frame 5
  // leaves it, and the Down in frame 6 makes it 2.
  const long long presses[] = {0, 0, 0, 1, 1, 2};
  for (int i = 0; i < 6; ++i) {
    engine.Frame(kFrame);  // frame i + 1 at t = (i + 1) / 60
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    EXPECT_EQ(input.KeyHeld("W"), wHeld[i]);
    EXPECT_EQ(input.KeyDown("W"), i == 0);
    EXPECT_EQ(input.KeyHeld("V"), vHeld[i]);
    EXPECT_EQ(input.PointerPressCount(), presses[i]);
  }
}

TEST(InputSystem, FrameEventsKeepEveryEventOfTheFrameInOrder) {
  EngineDef def;
  def.echoLog = false;
  Engine engine(def);
  InputSystem& input = engine.GetSystem<InputSystem>();
  input.Push({InputEvent::Kind::Down, 0, {1, 1}, ""});
  input.Push({InputEvent::Kind::Move, 0, {2, 2}, ""});
  input.Push({InputEvent::Kind::Up, 0, {3, 3}, ""});
  // Due at one second, so it is still queued after both frames below and must not show up in their
  // events.
  input.Push({InputEvent::Kind::Down, 1, {4, 4}, ""});
  engine.Frame(kFrame);
  const auto& events = input.FrameEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::Down);
  EXPECT_EQ(events[1].kind, InputEvent::Kind::Move);
  EXPECT_EQ(events[2].kind, InputEvent::Kind::Up);
  EXPECT_TRUE(input.HasPending());
  // Nothing falls due in the second frame, so the list is emptied rather than keeping the three
  // events of the first.
  engine.Frame(kFrame);
  EXPECT_TRUE(input.FrameEvents().empty());
}

TEST(InputSystem, ScriptFractionsUseTheScreenSizeWhenAppliedAndDoNotHoldBackLaterPushes) {
  EngineDef def;
  def.echoLog = false;
  Engine engine(def);
  InputSystem& input = engine.GetSystem<InputSystem>();
  InputEvent scripted{InputEvent::Kind::Down, 0.5, {}, ""};
  scripted.fraction = ScreenFraction{0.5, 0.25};
  input.Push(scripted);
  // A window's event, due at once, pushed after the script's later one.
  input.Push({InputEvent::Kind::Move, 0, {7, 8}, ""});
  engine.Frame(1.0f / 60);
  EXPECT_EQ(input.PointerPosition(), Vector2(7, 8));
  // The size changes after the push but before the event is due. The fractions give 414 * 0.5 =
  // 207 and 736 * 0.25 = 184.
  engine.SetScreenSize(414, 736);
  // Stops at the first frame that reaches 0.5 s, the one that applies the press; one frame more
  // and PointerDown would be false again.
  while (engine.GetClock().PreciseTime() < 0.5)
    engine.Frame(1.0f / 60);
  EXPECT_TRUE(input.PointerDown());
  EXPECT_EQ(input.PointerPosition(), Vector2(207, 184));
}

TEST(InputSystem, AnEventWithAFrameIsDueAtThatFrameWhateverItsTime) {
  EngineDef def;
  def.echoLog = false;
  Engine engine(def);
  InputSystem& input = engine.GetSystem<InputSystem>();
  const auto atFrame = [](InputEvent::Kind kind, double time, long long frame) {
    InputEvent e{kind, time, {1, 1}, ""};
    e.frame = frame;
    return e;
  };
  // Pushed first but applied after the Move, since frame 3 comes after frame 2 whatever the push
  // order.
  input.Push(atFrame(InputEvent::Kind::Down, 0, 3));    // its time long past
  input.Push(atFrame(InputEvent::Kind::Move, 100, 2));  // its time far off
  input.Push(atFrame(InputEvent::Kind::Pause, 0, 4));
  // Paused, game time stands still; a resume due by its frame still waits for it.
  input.Push(atFrame(InputEvent::Kind::Resume, 0, 6));
  // Pause and Resume take effect in frames 4 and 6 but are not listed among the frame events,
  // hence the zeros there.
  const size_t applied[] = {0, 1, 1, 0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    engine.Frame(kFrame);
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    EXPECT_EQ(input.FrameEvents().size(), applied[i]);
    EXPECT_EQ(input.PointerDown(), i == 2);
    EXPECT_EQ(engine.IsPaused(), i == 3 || i == 4);
  }
  EXPECT_FALSE(input.HasPending());
}

}  // namespace
}  // namespace engine::test_support
