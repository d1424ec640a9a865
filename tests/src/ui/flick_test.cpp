// Flick and swipe classification of the primary touch, fed through the input system.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "src/ui/flick_controller.h"
#include "support/game_fixture.h"

namespace {

using engine::InputEvent;
using engine::Vector2;
using Flick = FlickController::FlickDirection;
using Swipe = FlickController::SwipeDirection;

// Runs a FlickController in a bare engine: events go into the input system, a frame applies them,
// and the getters then tell how the touch was classified. `input` and `flick` are references into
// `engine`, so `engine` has to stay declared first. The controller keeps its last flick and its
// count of input-free frames between strokes, which is why a table case that makes a stroke builds
// a scene of its own.
struct FlickScene {
  engine::Engine engine{[] {
    engine::EngineDef def;
    def.echoLog = false;
    return def;
  }()};
  engine::InputSystem& input = engine.GetSystem<engine::InputSystem>();
  FlickController& flick = engine.CreateObject("Flick").AddComponent<FlickController>();

  // Events pushed now apply in the next frame.
  void Pointer(InputEvent::Kind kind, Vector2 at) { input.Push({kind, 0, at, ""}); }
  // The fixed step of a 60th of a second lets the tests count in frames.
  void Frame() { engine.Frame(1.0f / 60); }
  // A whole stroke, one frame a step: down at `from`, a move to `to`, up there.
  void Stroke(Vector2 from, Vector2 to) {
    Pointer(InputEvent::Kind::Down, from);
    Frame();
    Pointer(InputEvent::Kind::Move, to);
    Frame();
    Pointer(InputEvent::Kind::Up, to);
    Frame();
  }
};

// The dead zone is inclusive and taken per axis, not by length: a travel of (30, 30) is about 42
// long and still a TAP, while (31, 0) is a RIGHT. Past it the angle decides: (31, 12) lies at
// about 21 degrees, just under the 22.5 where UP_RIGHT begins.
TEST(FlickController, FinishedStrokesByTravel) {
  const Vector2 start{500, 800};
  struct Case {
    Vector2 travel;
    Flick flick;
  } cases[] = {
      {{30, 30}, Flick::TAP},         {{-30, -30}, Flick::TAP},    {{31, 0}, Flick::RIGHT},
      {{0, -31}, Flick::DOWN},        {{0, 31}, Flick::UP},        {{-40, 0}, Flick::LEFT},
      {{40, 40}, Flick::UP_RIGHT},    {{-40, 40}, Flick::UP_LEFT}, {{-40, -40}, Flick::DOWN_LEFT},
      {{40, -40}, Flick::DOWN_RIGHT}, {{31, 12}, Flick::RIGHT},    {{0, 300}, Flick::UP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.travel.x) + "," + std::to_string(c.travel.y));
    FlickScene s;
    s.Stroke(start, start + c.travel);
    EXPECT_EQ(s.flick.GetNowFlick(), c.flick);
    EXPECT_EQ(s.flick.InputEND, start + c.travel);
  }
}

// Each sector is 45 degrees wide and owns its lower border: RIGHT runs from -22.5 up to but not
// including 22.5. LEFT lies across the wrap, so both 180 and -180 have to give it.
TEST(FlickController, SectorBordersBelongToTheSectorAbove) {
  struct Case {
    float degrees;
    Flick direction;
  } cases[] = {
      {0, Flick::RIGHT},      {22.5f, Flick::UP_RIGHT},    {-22.5f, Flick::RIGHT},
      {67.5f, Flick::UP},     {112.5f, Flick::UP_LEFT},    {157.5f, Flick::LEFT},
      {180, Flick::LEFT},     {-180, Flick::LEFT},         {-157.5f, Flick::DOWN_LEFT},
      {-112.5f, Flick::DOWN}, {-67.5f, Flick::DOWN_RIGHT}, {-67.6f, Flick::DOWN},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FlickController::DirectionOfAngle(c.degrees), c.direction) << c.degrees;
  // NaN belongs to no sector, so the result is empty and a caller has to check it before use.
  EXPECT_FALSE(FlickController::DirectionOfAngle(std::nanf("")).has_value());
}

// The same travel of 45 on both axes is judged twice: the running swipe calls it a TAP, as it is
// within 50, and the finished flick calls it UP_RIGHT, as it is beyond 30.
TEST(FlickController, TheRunningSwipeHasItsOwnLargerDeadZone) {
  FlickScene s;
  s.Pointer(InputEvent::Kind::Down, {100, 100});
  s.Frame();
  EXPECT_EQ(s.flick.GetNowSwipe(), Swipe::NONE);
  s.Pointer(InputEvent::Kind::Move, {145, 145});
  s.Frame();
  EXPECT_EQ(s.flick.GetNowSwipe(), Swipe::TAP);  // within 50
  // The range is 45 here, not the length of the travel, which would be about 64.
  EXPECT_FLOAT_EQ(s.flick.GetSwipeRange(), 45);
  // Held still: the stationary touch changes nothing.
  s.Frame();
  EXPECT_EQ(s.flick.GetNowSwipe(), Swipe::TAP);
  s.Pointer(InputEvent::Kind::Up, {145, 145});
  s.Frame();
  EXPECT_EQ(s.flick.GetNowFlick(), Flick::UP_RIGHT);  // beyond 30
  EXPECT_EQ(s.flick.GetNowSwipe(), Swipe::TAP);
}

TEST(FlickController, SwipeVectorWhileMovingAndNothingOnceCleared) {
  FlickScene s;
  s.Pointer(InputEvent::Kind::Down, {400, 400});
  s.Frame();
  s.Pointer(InputEvent::Kind::Move, {380, 402});
  s.Frame();
  s.Pointer(InputEvent::Kind::Move, {340, 400});
  s.Frame();
  EXPECT_EQ(s.flick.GetNowSwipe(), Swipe::LEFT);
  // Measured from where the touch went down, 340 - 400 = -60, and not from the previous move,
  // which would give (-40, -2).
  EXPECT_EQ(s.flick.GetSwipeRangeVec(), Vector2(-60, 0));
  EXPECT_FLOAT_EQ(s.flick.GetSwipeRange(), 60);
  s.Pointer(InputEvent::Kind::Up, {340, 400});
  s.Frame();
  // Readable in the frame of the release and the next; cleared on the second input-free frame.
  EXPECT_EQ(s.flick.GetNowFlick(), Flick::LEFT);
  s.Frame();
  EXPECT_EQ(s.flick.GetNowFlick(), Flick::LEFT);
  EXPECT_EQ(s.flick.GetNowSwipe(), Swipe::LEFT);
  s.Frame();
  EXPECT_EQ(s.flick.GetNowFlick(), Flick::NONE);
  EXPECT_EQ(s.flick.GetNowSwipe(), Swipe::NONE);
  EXPECT_EQ(s.flick.GetSwipeRangeVec(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(s.flick.GetSwipeRange(), 0);
  // Clearing also restarts the count, so the next release gets its full number of readable frames.
  EXPECT_EQ(s.flick.NoneCountNow, 0);
  // The positions are never cleared.
  EXPECT_EQ(s.flick.InputSTART, Vector2(400, 400));
  // A position alone therefore doesn't tell whether a stroke is running; the flick and the swipe
  // do.
  EXPECT_EQ(s.flick.InputMOVE, Vector2(340, 400));
}

// The flick is cleared in the input-free frame whose number reaches NoneCountMax, so it can be
// read for one frame fewer: with 4 it survives three frames and is gone in the fourth, with 1 it
// is gone in the first.
TEST(FlickController, InputFreeFramesBeforeClearing) {
  struct Case {
    int noneCountMax;
    int framesReadable;  // input-free frames after the release that still show the flick
  } cases[] = {{1, 0}, {2, 1}, {4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.noneCountMax);
    FlickScene s;
    s.flick.NoneCountMax = c.noneCountMax;
    s.Stroke({100, 100}, {100, 200});
    ASSERT_EQ(s.flick.GetNowFlick(), Flick::UP);
    for (int i = 0; i < c.framesReadable; ++i) {
      s.Frame();
      EXPECT_EQ(s.flick.GetNowFlick(), Flick::UP) << i;
    }
    s.Frame();
    EXPECT_EQ(s.flick.GetNowFlick(), Flick::NONE);
  }
}

// Neither a press nor a release resets NoneCountNow. The one frame counted before the second
// stroke still counts after it, so the DOWN is cleared one frame earlier than a first stroke's
// flick would be.
TEST(FlickController, AStrokeKeepsThePreviousFlickAndInheritsTheInputFreeCount) {
  FlickScene s;
  s.Stroke({100, 100}, {300, 100});
  s.Frame();  // one input-free frame counted
  ASSERT_EQ(s.flick.NoneCountNow, 1);
  s.Pointer(InputEvent::Kind::Down, {100, 100});
  s.Frame();
  EXPECT_EQ(s.flick.GetNowFlick(), Flick::RIGHT);  // the last finished stroke's, still
  // No move comes before this release: the release position alone gives the travel, 20 - 100 =
  // -80, hence DOWN.
  s.Pointer(InputEvent::Kind::Up, {100, 20});
  s.Frame();
  EXPECT_EQ(s.flick.GetNowFlick(), Flick::DOWN);
  s.Frame();  // the count carried over: this first input-free frame clears
  EXPECT_EQ(s.flick.GetNowFlick(), Flick::NONE);
}

// Press, move and release all apply in one frame. The flick compares start and end, 160 - 100 =
// 60, and needs no frame in between; the swipe stays NONE although 60 is beyond its dead zone,
// because no frame ended with the touch still down.
TEST(FlickController, AStrokeInsideOneFrameIsStillAFlick) {
  FlickScene s;
  s.Pointer(InputEvent::Kind::Down, {100, 100});
  s.Pointer(InputEvent::Kind::Move, {120, 100});
  s.Pointer(InputEvent::Kind::Up, {160, 100});
  s.Frame();
  EXPECT_EQ(s.flick.GetNowFlick(), Flick::RIGHT);
  EXPECT_EQ(s.flick.GetNowSwipe(), Swipe::NONE);
}

// The pointer travels 300 pixels, far beyond both dead zones, so a NONE here can come just from
// the missing press.
TEST(FlickController, MouseMovesWithoutAPressAreNoStroke) {
  FlickScene s;
  s.Pointer(InputEvent::Kind::Move, {100, 100});
  s.Frame();
  s.Pointer(InputEvent::Kind::Move, {400, 100});
  s.Frame();
  EXPECT_EQ(s.flick.GetNowSwipe(), Swipe::NONE);
  EXPECT_EQ(s.flick.GetNowFlick(), Flick::NONE);
}

TEST(FlickController, SwipeAndFlickFromAnInputScript) {
  namespace fs = std::filesystem;
  const fs::path dir = testing_support::MakeTempDir("flick");
  const fs::path file = dir / "stroke.jsonl";
  // On the 1242 x 2208 screen: from the middle, up and to the left by a tenth of the width.
  testing_support::WriteFile(file,
                             "{\"t\": 0.1, \"ev\": \"down\", \"x\": 0.5, \"y\": 0.5}\n"
                             "{\"t\": 0.2, \"ev\": \"move\", \"x\": 0.45, \"y\": 0.53}\n"
                             "{\"t\": 0.3, \"ev\": \"move\", \"x\": 0.4, \"y\": 0.56}\n"
                             "{\"t\": 0.4, \"ev\": \"up\", \"x\": 0.4, \"y\": 0.56}\n");
  const engine::Result<engine::InputScript> read = engine::ReadInputScript(file.string());
  ASSERT_TRUE(read) << read.GetError().Text();
  const std::vector<InputEvent>& events = read->events;
  FlickScene s;
  // The whole script is queued before the first frame, and each event has to wait for its own
  // time. Were they all applied at once, the stroke would fall inside one frame and leave no swipe
  // to record.
  for (const InputEvent& e : events)
    s.input.Push(e);
  // Holds the changes of the swipe, not one entry a frame, so a direction held over many frames
  // appears once.
  std::vector<Swipe> swipes;
  Flick flick = Flick::NONE;
  while (s.engine.GetClock().PreciseTime() < 0.45) {
    s.Frame();
    if (s.flick.GetNowSwipe() != Swipe::NONE &&
        (swipes.empty() || swipes.back() != s.flick.GetNowSwipe()))
      swipes.push_back(s.flick.GetNowSwipe());
    // The flick is remembered because it lasts a limited number of input-free frames and may be
    // cleared again before the loop ends at 0.45 s, three frames after the release.
    if (s.flick.GetNowFlick() != Flick::NONE)
      flick = s.flick.GetNowFlick();
  }
  // 62 and 66 pixels at the first move: beyond 50, at 133 degrees.
  EXPECT_EQ(swipes, (std::vector<Swipe>{Swipe::UP_LEFT}));
  EXPECT_EQ(flick, Flick::UP_LEFT);
  fs::remove_all(dir);
}

}  // namespace
