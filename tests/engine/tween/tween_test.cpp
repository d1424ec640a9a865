// Single tweens: timing against the frame loop, loops, relative ends, lifetime, kill and
// callbacks.
#include <stdexcept>
#include <vector>

#include "tween_fixture.h"

namespace engine::testing {
namespace {

struct Timing {
  float seconds;
  int frames;  // frames after the one it was made in, at 1/60 s
};

// The tween is made inside the frame hook, and that frame gives it no time: 0.5 s ends 30 frames
// later, and a zero length ends in the very frame it was made in.
TEST_F(TweenTest, CompletesOnTheFrameItsTimeIsReached) {
  const Timing cases[] = {{0.0f, 0}, {0.5f, 30}, {1.0f, 60}, {1.2f, 72}, {3.0f, 180}};
  for (const Timing& c : cases) {
    SCOPED_TRACE(c.seconds);
    Box box;
    long long completedIn = -1;
    Tween tween;
    const long long made = InFrame([&] {
      tween = TweenValue(box, 1, c.seconds).OnComplete([&] { completedIn = FrameCount(); });
    });
    // Stops at the completion, with two spare frames so that a late one is reported as a wrong
    // frame number rather than as none at all.
    for (int i = 0; i < c.frames + 2 && completedIn < 0; ++i)
      Frames(1);
    EXPECT_EQ(completedIn, made + c.frames);
    EXPECT_EQ(box.value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
  }
}

// A tween made outside a frame gets the whole of the next frame's time: (1/60) / 0.5 = 1/30 of the
// way after one frame, and the end on the thirtieth.
TEST_F(TweenTest, MadeBetweenFramesAdvancesByTheFirstFrameTime) {
  Box box;
  long long completedIn = -1;
  const long long made = FrameCount();
  TweenValue(box, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] { completedIn = FrameCount(); });
  Frames(1);
  EXPECT_NEAR(box.value, 1.0f / 30, 1e-5f);
  Frames(40);
  EXPECT_EQ(completedIn, made + 30);
}

TEST_F(TweenTest, ValuesFollowTheEase) {
  Box box;
  box.value = 2;
  InFrame([&] { TweenValue(box, 4, 1.0f).SetEase(Ease::InSine); });
  EXPECT_EQ(box.value, 2.0f);  // the creation pass shows the start
  Frames(15);
  // The value runs from 2 to 4, so it is the start plus the range of 2 times the ease at the
  // elapsed fraction, 15 / 60 = 0.25.
  EXPECT_NEAR(box.value, 2 + 2 * EaseValue(Ease::InSine, 0.25f), 1e-4f);
  Frames(15);
  EXPECT_NEAR(box.value, 2 + 2 * EaseValue(Ease::InSine, 0.5f), 1e-4f);
}

// Both the start and the relative end depend on when the value is read: taken after the delay, 10
// gives an end of 11; taken at creation, 0 would give 1.
TEST_F(TweenTest, DelayHoldsTheStartAndStartValueIsReadWhenItEnds) {
  Box box;
  InFrame([&] { TweenValue(box, 1, 0.5f).SetDelay(0.5f).SetRelative(); });
  box.value = 10;  // changed during the delay: the tween starts from here
  Frames(30);
  EXPECT_EQ(box.value, 10.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(box.value, 11.0f);
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStart) {
  object.GetTransform().localPosition = {2, 1, 0};
  // The offset is added per axis: (2, 1, 0) + (1, 0, -3) = (3, 1, -3).
  Tween move = MoveLocalTo(object.GetTransform(), {1, 0, -3}, 0.5f).SetRelative();
  Frames(31);
  EXPECT_FLOAT_EQ(object.GetTransform().localPosition.x, 3);
  EXPECT_FLOAT_EQ(object.GetTransform().localPosition.y, 1);
  EXPECT_FLOAT_EQ(object.GetTransform().localPosition.z, -3);
  EXPECT_TRUE(move.IsComplete());
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  float atHalf;  // after 0.5 s (one loop)
  float atEnd;   // after 1 s
  bool completes;
};

// At a loop's boundary a Restart tween already shows the start of the next loop, while Yoyo and
// Incremental show 1 from either side. After the last loop a finite Restart stays at 1, but an
// endless one has wrapped to 0 again.
TEST_F(TweenTest, Loops) {
  const LoopCase cases[] = {
      {"restart", 2, LoopType::Restart, 0.0f, 1.0f, true},
      {"yoyo", 2, LoopType::Yoyo, 1.0f, 0.0f, true},
      {"incremental", 2, LoopType::Incremental, 1.0f, 2.0f, true},
      {"yoyo endless", kInfiniteLoops, LoopType::Yoyo, 1.0f, 0.0f, false},
      {"restart endless", kInfiniteLoops, LoopType::Restart, 0.0f, 0.0f, false},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    Box box;
    int completions = 0;
    Tween tween = TweenValue(box, 1, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    tween.OnComplete([&] { ++completions; });
    Frames(15);
    EXPECT_NEAR(box.value, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(box.value, c.atHalf, 1e-4f);
    Frames(30);
    EXPECT_NEAR(box.value, c.atEnd, 1e-4f);
    // A further second shows that a finished tween does not complete again and that an endless one
    // keeps running.
    Frames(60);
    EXPECT_EQ(completions, c.completes ? 1 : 0);
    EXPECT_EQ(tween.IsActive(), !c.completes);
    // With false the duration is that of a single loop, whatever the number of loops.
    EXPECT_FLOAT_EQ(tween.Duration(false), 0.5f);
    // Does nothing to a finished tween and ends an endless one without its completion callback,
    // before the box it writes to goes out of scope.
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completions, c.completes ? 1 : 0);
  }
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenWithoutCompleting) {
  bool completed = false;
  Tween move =
      MoveLocalTo(object.GetTransform(), {5, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
  Frames(10);
  engine.Destroy(object);
  Frames(1);  // the object goes at the end of this frame
  Frames(100);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(completed);
  // The system must drop the stopped tween from its count, not just report it as inactive through
  // the handle.
  EXPECT_EQ(engine.GetSystem<TweenSystem>().ActiveCount(), 0);
}

// A link ties a tween to an object it does not animate. The delayed call has no target of its own,
// and the box outlives the owner, so only the link can stop these two.
TEST_F(TweenTest, DestroyedLinkStopsTheTween) {
  Box box;
  auto& owner = engine.CreateObject("Owner");
  bool called = false;
  Tween call = DelayedCall(engine, 0.5f, [&] { called = true; }).SetLink(owner);
  Tween fade = TweenValue(box, 1, 0.5f).SetLink(owner);
  Frames(5);
  engine.Destroy(owner);
  Frames(60);
  EXPECT_FALSE(called);
  EXPECT_FALSE(call.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_LT(box.value, 1.0f);
}

// The tween's getter and setter hold a plain reference to the box, so the end of the box's life
// has to be noticed before either is called again.
TEST_F(TweenTest, ValueTargetThatEndsStopsTheTween) {
  auto box = std::make_unique<Box>();
  Tween tween = TweenValue(*box, 1, 1.0f);
  Frames(5);
  box->End();
  box.reset();  // the setter would write into freed memory if it ran again
  Frames(60);
  EXPECT_FALSE(tween.IsActive());
}

// A plain kill leaves the value where it was. Kill(true) first moves it to the end and runs the
// completion callback; a second kill of either sort changes nothing, so the count stays at 1.
TEST_F(TweenTest, KillIsSilentUnlessAskedToComplete) {
  Box a, b;
  int aDone = 0, bDone = 0;
  Tween ta = TweenValue(a, 1, 1.0f).OnComplete([&] { ++aDone; });
  Tween tb = TweenValue(b, 1, 1.0f).OnComplete([&] { ++bDone; });
  Frames(10);
  ta.Kill();
  ta.Kill();
  tb.Kill(true);
  tb.Kill(true);
  Frames(100);
  EXPECT_EQ(aDone, 0);
  EXPECT_LT(a.value, 1.0f);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(b.value, 1.0f);
  EXPECT_TRUE(tb.IsComplete());
}

TEST_F(TweenTest, KillTweensOfEndsOnlyThatTargetsTweens) {
  Box a, b;
  Transform& t = object.GetTransform();
  Tween ta = TweenValue(a, 1, 1.0f);
  Tween ta2 = TweenValue(a, 1, 2.0f);
  Tween tb = TweenValue(b, 1, 1.0f);
  Tween move = MoveLocalTo(t, {1, 0, 0}, 1.0f);
  Tween scale = ScaleTo(t, 2.0f, 1.0f);
  Frames(5);
  // The result is the number of tweens ended by this call, which is why the same call returns 0
  // further down.
  EXPECT_EQ(KillTweensOf(engine, a), 2);
  // The move and the scale share the transform as their target, so both end; true puts them at
  // their end values first.
  EXPECT_EQ(KillTweensOf(t, true), 2);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(ta2.IsActive());
  EXPECT_TRUE(tb.IsActive());
  EXPECT_EQ(t.localPosition.x, 1.0f);  // completed
  EXPECT_EQ(t.localScale.y, 2.0f);
  EXPECT_EQ(KillTweensOf(engine, a), 0);
}

TEST_F(TweenTest, KillFromInsideCallbacks) {
  Box a, b, c;
  Tween ta, tb, tc;
  // The creation order matters here: c is made before a and b after it, which puts them on either
  // side of a in the pass.
  int bDone = 0;
  // a's update kills a itself, then b (later in the pass) and c (already advanced this pass).
  tc = TweenValue(c, 1, 1.0f);
  ta = TweenValue(a, 1, 1.0f).OnUpdate([&] {
    ta.Kill();
    ta.Kill();
    tb.Kill();
    tc.Kill(true);
  });
  tb = TweenValue(b, 1, 1.0f).OnComplete([&] { ++bDone; });
  Frames(3);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  EXPECT_EQ(bDone, 0);
  EXPECT_EQ(c.value, 1.0f);
  // A completion that kills its own tween, and one that drops the last handle to it.
  Box d;
  // The callback captures td by reference, so assigning an empty handle inside it drops the last
  // outside hold on the tween while its own callback is still running. The nested Kill(true) must
  // not start the completion again.
  Tween td = TweenValue(d, 1, 0.1f);
  td.OnComplete([&] {
    td.Kill(true);
    td = Tween();
  });
  Frames(10);
  // The handle is empty only if the completion ran, so this also proves that the callback was
  // reached.
  EXPECT_FALSE(td.IsSet());
  EXPECT_EQ(d.value, 1.0f);
}

// A zero delay made inside a running callback is due at once, so the nested call runs in the same
// frame. The pass therefore has to cope with its list growing while it is being walked.
TEST_F(TweenTest, TweensMadeInCallbacksJoinTheSamePass) {
  Box box;
  long long secondRan = -1;
  long long made = InFrame([&] {
    DelayedCall(engine, 0, [&] {
      DelayedCall(engine, 0, [&] { secondRan = FrameCount(); });
      TweenValue(box, 1, 0.5f);
    });
  });
  EXPECT_EQ(secondRan, made);
  Frames(30);
  EXPECT_EQ(box.value, 1.0f);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  LogCapture log(engine.GetLog());
  Box box;
  bool later = false;
  // Made before the call below and due at the same time, so its exception would keep `later` from
  // being set if it escaped the pass.
  DelayedCall(engine, 0.1f, [] { throw std::runtime_error("boom"); });
  Tween after = DelayedCall(engine, 0.1f, [&] { later = true; });
  Tween throwing = TweenTo<float>(
      engine, box, [] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f,
      1.0f);
  Frames(10);
  EXPECT_TRUE(later);
  EXPECT_TRUE(log.Contains("Tween callback: boom"));
  EXPECT_TRUE(log.Contains("Tween callback: bad setter"));
  // Exactly two errors: one from the call and one from the setter, although the setter's tween had
  // time for many more frames.
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
  EXPECT_FALSE(throwing.IsActive());  // a throwing setter ends its tween instead of repeating
}

// Paused frames do not count as elapsed time: 6 frames before the pause and 24 after it make the
// 30 that 0.5 s needs.
TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
  Box box;
  Tween tween = TweenValue(box, 1, 0.5f).SetEase(Ease::Linear);
  Frames(6);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  const float held = box.value;
  Frames(60);
  EXPECT_EQ(box.value, held);
  tween.Play();
  Frames(24);
  EXPECT_EQ(box.value, 1.0f);
  EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-4f);
}

// The box serves only as the target whose life bounds the tweens; the values live in the captured
// locals. Colours are blended per channel, and the integer has to arrive as a whole number, 5 at
// half time.
TEST_F(TweenTest, NumberAndColourTweens) {
  int coins = 0;
  Color colour{1, 1, 1, 1};
  Box owner;
  TweenTo(
      engine, owner, [&] { return coins; }, [&](int v) { coins = v; }, 10, 0.5f)
      .SetEase(Ease::Linear);
  TweenTo(
      engine, owner, [&] { return colour; }, [&](Color c) { colour = c; }, Color{0, 0, 0, 0}, 0.5f)
      .SetEase(Ease::Linear);
  Frames(15);
  EXPECT_EQ(coins, 5);
  EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
  EXPECT_NEAR(colour.g, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(coins, 10);
  EXPECT_EQ(colour, (Color{0, 0, 0, 0}));
}

// The box and then the engine are destroyed at the end of the inner scope, while both handles live
// on.
TEST(TweenLifetime, HandlesOutliveTheEngine) {
  Tween tween;
  Sequence sequence;
  {
    EngineDef def;
    def.echoLog = false;
    Engine engine(def);
    Box box;
    tween = TweenTo(
        engine, box, [&] { return box.value; }, [&](float v) { box.value = v; }, 1.0f, 1.0f);
    // Handles captured in their own callbacks must not keep the states alive for ever.
    tween.OnComplete([tween] {});
    sequence = MakeSequence(engine);
    sequence.AppendCallback([sequence] {}).AppendInterval(5);
    engine.Frame(kFrame);
  }
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(sequence.IsActive());
  // From here on the setter's captures are gone, so killing with completion must not write a
  // value, and the chained setters must accept a tween that has ended.
  tween.Kill(true);
  sequence.Kill(true);
  tween.SetEase(Ease::Linear).OnComplete([] {});
}

}  // namespace
}  // namespace engine::testing
