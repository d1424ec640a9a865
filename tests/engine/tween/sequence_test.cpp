// Sequences: the screen-fade and delayed-show shapes the game builds, layout, loops, lifetime and
// changes made from inside their callbacks.
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace engine::testing {
namespace {

// Sixty frames make a second here: 30 frames of fade in, 120 of hold and 30 of fade out, so
// completion is due exactly 180 frames after creation.
TEST_F(TweenTest, FadeInHoldFadeOutCompletesThreeSecondsLater) {
  Box image;
  image.value = 0.7f;
  long long completedIn = -1;
  const long long made = InFrame([&] {
    // Zeroed before the sequence is made, so the first fade runs from 0 and not from the 0.7 set
    // above.
    image.value = 0;
    MakeSequence(engine)
        .Append(TweenValue(image, 1, 0.5f).SetEase(Ease::InSine))
        .AppendInterval(2)
        .Append(TweenValue(image, 0, 0.5f).SetEase(Ease::OutSine))
        .OnComplete([&] { completedIn = FrameCount(); });
  });
  const float madeAt = engine.GetClock().Time();
  EXPECT_EQ(image.value, 0.0f);
  Frames(15);
  EXPECT_NEAR(image.value, EaseValue(Ease::InSine, 0.5f), 1e-4f);
  Frames(15);
  EXPECT_EQ(image.value, 1.0f);
  // This reaches frame 149, the last one before the hold ends at 150. The next 16 frames lead to
  // 165, halfway through the fade out, and 14 more to 179, one short of completion.
  Frames(119);
  EXPECT_EQ(image.value, 1.0f);
  Frames(16);
  EXPECT_NEAR(image.value, 1 - EaseValue(Ease::OutSine, 0.5f), 1e-4f);
  Frames(14);
  EXPECT_EQ(completedIn, -1);
  Frames(1);
  EXPECT_EQ(completedIn, made + 180);
  EXPECT_NEAR(engine.GetClock().Time() - madeAt, 3.0f, 1e-4f);
  EXPECT_EQ(image.value, 0.0f);
}

TEST_F(TweenTest, LeadingZeroWaitRunsItsCallbackInTheCreationFrame) {
  std::vector<std::string> calls;
  long long showIn = -1;
  Sequence sequence;
  const long long made = InFrame([&] {
    sequence = MakeSequence(engine)
                   .AppendInterval(0)
                   .AppendCallback([&] { calls.push_back("confetti"); })
                   .AppendCallback([&] { calls.push_back("sound"); })
                   .AppendInterval(1.2f)
                   .AppendCallback([&] {
                     calls.push_back("show");
                     showIn = FrameCount();
                   })
                   .OnComplete([&] { calls.push_back("complete"); });
  });
  // The zero-length wait uses up no frame, so both callbacks behind it have already run by the
  // time the creating frame is over.
  EXPECT_EQ(calls, (std::vector<std::string>{"confetti", "sound"}));
  Frames(80);
  // Nothing after the last callback: the sequence completes in the pass that ran it.
  EXPECT_EQ(calls, (std::vector<std::string>{"confetti", "sound", "show", "complete"}));
  // 1.2 seconds at 60 frames a second is 72 frames, counted from the creating frame.
  EXPECT_EQ(showIn, made + 72);
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.2f);
}

TEST_F(TweenTest, MadeBetweenFramesRunsLeadingCallbacksInTheFirstFrame) {
  int calls = 0;
  // Made outside any frame, so even a callback at time zero waits for the next tween pass instead
  // of running inside the builder call.
  MakeSequence(engine).AppendCallback([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, JoinAndInsertShareTheTimeline) {
  // Join starts an item together with the one last appended, while an append goes after the latest
  // end so far. That is why the wait starts at 1, where b ends, and not at 0.5, where a ends.
  Box a, b, c, d;
  // a 0..0.5 with b 0..1, c 0.25..0.5, a wait 1..1.5 with d 1..1.25.
  Sequence sequence = MakeSequence(engine)
                          .Append(TweenValue(a, 1, 0.5f).SetEase(Ease::Linear))
                          .Join(TweenValue(b, 1, 1.0f).SetEase(Ease::Linear))
                          .Insert(0.25f, TweenValue(c, 1, 0.25f).SetEase(Ease::Linear))
                          .AppendInterval(0.5f)
                          .Join(TweenValue(d, 1, 0.25f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
  Frames(15);
  EXPECT_NEAR(a.value, 0.5f, 1e-4f);
  EXPECT_NEAR(b.value, 0.25f, 1e-4f);
  EXPECT_NEAR(c.value, 0.0f, 1e-4f);
  Frames(15);
  EXPECT_EQ(a.value, 1.0f);
  EXPECT_EQ(c.value, 1.0f);
  // Frame 59 is the last before d starts at 1 second; the next frame ends b and reaches d's start.
  Frames(29);
  EXPECT_EQ(d.value, 0.0f);
  Frames(1);
  EXPECT_EQ(b.value, 1.0f);
  Frames(15);
  EXPECT_EQ(d.value, 1.0f);
  // d is finished at 1.25 seconds, but the wait it was joined to keeps the sequence alive until
  // 1.5.
  EXPECT_TRUE(sequence.IsActive());
  Frames(15);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, RelativeStepsReadTheirStartWhenReached) {
  // A pulse: grow by 1.1, then shrink by 1.1 from wherever the first step ended.
  Transform& t = object.GetTransform();
  // The scale goes 1 to 2.1 and back to 1. If the second step had read its start when the sequence
  // was built, it would end at 1 - 1.1 = -0.1.
  MakeSequence(engine)
      .Append(ScaleTo(t, Vector3(1.1f), 0.2f).SetRelative())
      .Append(ScaleTo(t, Vector3(-1.1f), 0.2f).SetRelative());
  Frames(12);
  EXPECT_NEAR(t.localScale.x, 2.1f, 1e-5f);
  Frames(12);
  EXPECT_NEAR(t.localScale.x, 1.0f, 1e-5f);
  EXPECT_NEAR(t.localScale.z, 1.0f, 1e-5f);
}

TEST_F(TweenTest, RestartingSequenceRewindsItsItemsEachLoop) {
  // A press, a slide and a fade, twice; every loop starts opaque at the start.
  Box alpha;
  alpha.value = 1;
  Transform& t = object.GetTransform();
  int done = 0;
  MakeSequence(engine)
      .Append(MoveLocalTo(t, {4, 0, 0}, 1.0f))
      .Append(TweenValue(alpha, 0, 0.5f))
      .SetLoops(2)
      .OnComplete([&] { ++done; });
  // A loop lasts 1 + 0.5 seconds, or 90 frames. The frame that ends it already shows the start of
  // the next, with both the slide and the fade rewound.
  Frames(90);  // first loop over
  EXPECT_NEAR(t.localPosition.x, 0.0f, 1e-4f);
  EXPECT_NEAR(alpha.value, 1.0f, 1e-4f);
  // Half a second into the second loop only the slide has moved; the fade keeps its rewound value
  // until its turn comes.
  Frames(30);
  EXPECT_GT(t.localPosition.x, 0.1f);
  EXPECT_EQ(alpha.value, 1.0f);
  // Frame 180 ends the last loop, which leaves the values at their ends instead of rewinding them.
  // The frames after it must not complete the sequence again.
  Frames(60);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(t.localPosition.x, 4.0f);
  EXPECT_EQ(alpha.value, 0.0f);
  Frames(60);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, YoyoSequencePlaysBackAndRunsCallbacksEachWay) {
  Box box;
  int marks = 0;
  Sequence sequence = MakeSequence(engine)
                          .Append(TweenValue(box, 1, 0.5f).SetEase(Ease::Linear))
                          .AppendCallback([&] { ++marks; })
                          .AppendInterval(0.5f)
                          .SetLoops(2, LoopType::Yoyo);
  Frames(60);
  EXPECT_EQ(box.value, 1.0f);
  EXPECT_EQ(marks, 1);
  // On the way back the wait comes first, from frame 60 to 90, then the callback is passed a
  // second time, then the fade runs in reverse. Frame 105 is halfway through that fade, so the
  // value is 0.5.
  Frames(45);
  EXPECT_NEAR(box.value, 0.5f, 1e-4f);
  EXPECT_EQ(marks, 2);
  Frames(15);
  EXPECT_EQ(box.value, 0.0f);
  EXPECT_TRUE(sequence.IsComplete());
}

TEST_F(TweenTest, EndlessSequenceRunsUntilKilled) {
  Transform& t = object.GetTransform();
  int completions = 0;
  Sequence tap = MakeSequence(engine)
                     .Append(ScaleTo(t, 0.8f, 0.5f))
                     .Append(ScaleTo(t, 1.0f, 0.5f))
                     .SetLoops(kInfiniteLoops)
                     .OnComplete([&] { ++completions; });
  // Each loop takes 60 frames and ends at the scale it began with, so the rewind between loops
  // causes no visible jump.
  for (int second = 0; second < 5; ++second) {
    Frames(30);
    EXPECT_NEAR(t.localScale.x, 0.8f, 1e-4f);
    Frames(30);
    EXPECT_NEAR(t.localScale.x, 1.0f, 1e-4f);
  }
  EXPECT_TRUE(tap.IsActive());
  tap.Kill();
  Frames(10);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(engine.GetSystem<TweenSystem>().ActiveCount(), 0);
}

TEST_F(TweenTest, KillInsideASequenceCallbackStopsTheRest) {
  Box box;
  std::vector<std::string> calls;
  // Declared before it is assigned so that the callback can capture it by reference. The
  // assignment is finished before the callback runs, since the first pass comes only with Frames
  // below.
  Sequence sequence;
  sequence = MakeSequence(engine)
                 .AppendCallback([&] {
                   calls.push_back("first");
                   sequence.Kill();
                   // Killing a sequence that is already killed must have no further effect.
                   sequence.Kill();
                 })
                 .AppendCallback([&] { calls.push_back("second"); })
                 .Append(TweenValue(box, 1, 0.5f))
                 .OnComplete([&] { calls.push_back("complete"); });
  Frames(60);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  EXPECT_EQ(box.value, 0.0f);
}

TEST_F(TweenTest, KillWithCompleteRunsWhatIsLeft) {
  Box box;
  std::vector<std::string> calls;
  Sequence sequence = MakeSequence(engine)
                          .Append(TweenValue(box, 1, 0.5f))
                          .AppendCallback([&] { calls.push_back("middle"); })
                          .AppendInterval(5)
                          .OnComplete([&] { calls.push_back("complete"); });
  Frames(6);
  // Kill(true) jumps to the end before it returns: the fade takes its final value, the callbacks
  // not yet reached run in timeline order, and the five-second wait is skipped. Later frames must
  // not run them again.
  sequence.Kill(true);
  EXPECT_EQ(box.value, 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"middle", "complete"}));
  Frames(10);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TweenTest, SequenceEndsWithItsLinkAndItsItemsWithIt) {
  Box box;
  auto& owner = engine.CreateObject("Label");
  bool completed = false;
  Tween grow = TweenValue(box, 1, 1.0f);
  Sequence sequence =
      MakeSequence(engine).Append(grow).SetLink(owner).OnComplete([&] { completed = true; });
  Frames(10);
  // Destroying the linked object ends the sequence without completing it, and the appended tween
  // stops as well. The box stays near where ten of its sixty frames had brought it.
  engine.Destroy(owner);
  Frames(100);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_FALSE(grow.IsActive());
  EXPECT_LT(box.value, 1.0f);
}

TEST_F(TweenTest, ItemWhoseTargetGoesIsDroppedAndTheSequenceGoesOn) {
  auto& label = engine.CreateObject("Label");
  bool completed = false;
  // Unlike a linked sequence, this one has no owner: only its first item depends on the label.
  // Losing the label drops that item, and the sequence still reaches its end.
  MakeSequence(engine)
      .Append(ScaleTo(label.GetTransform(), 2.0f, 0.5f))
      .AppendInterval(0.5f)
      .OnComplete([&] { completed = true; });
  Frames(5);
  engine.Destroy(label);
  Frames(60);
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, ItemsAreDrivenByTheSequenceOnly) {
  LogCapture log(engine.GetLog());
  Box box;
  Tween step = TweenValue(box, 1, 1.0f).SetEase(Ease::Linear);
  Sequence sequence = MakeSequence(engine).AppendInterval(0.5f).Append(step);
  // The step begins at frame 30. By frame 60 it is half a second into its one second, giving 0.5;
  // had it also run by itself from the start, it would already be at 1.
  Frames(29);
  EXPECT_EQ(box.value, 0.0f);  // not advanced on its own while it waits its turn
  Frames(31);
  EXPECT_NEAR(box.value, 0.5f, 1e-4f);
  // An item inside a sequence is not counted separately from it.
  EXPECT_EQ(engine.GetSystem<TweenSystem>().ActiveCount(), 1);
  // Refused: a tween already in a sequence, items after the start, a sequence into itself.
  Sequence other = MakeSequence(engine).Append(step);
  sequence.AppendInterval(1);
  Sequence self = MakeSequence(engine);
  self.Append(self);
  // Each refusal logs one error and changes nothing: sequence keeps its 0.5 + 1 seconds and other
  // stays empty.
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 3u);
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
  EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
}

TEST_F(TweenTest, NestedSequencePlaysAsOneItem) {
  Box a, b;
  std::vector<std::string> calls;
  // The inner sequence becomes one half-second item of the outer one. Its closing callback runs in
  // the frame that ends it, before the outer sequence moves on to b.
  Sequence inner = MakeSequence(engine).Append(TweenValue(a, 1, 0.5f)).AppendCallback([&] {
    calls.push_back("inner");
  });
  MakeSequence(engine).Append(inner).Append(TweenValue(b, 1, 0.5f)).OnComplete([&] {
    calls.push_back("outer");
  });
  Frames(30);
  EXPECT_EQ(a.value, 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"inner"}));
  Frames(30);
  EXPECT_EQ(b.value, 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_TRUE(inner.IsComplete());
}

TEST_F(TweenTest, SequenceBuiltInsideACallbackStartsInThatPass) {
  std::vector<std::string> calls;
  const long long made = InFrame([&] {
    MakeSequence(engine).AppendCallback([&] {
      calls.push_back("outer");
      MakeSequence(engine).AppendInterval(0).AppendCallback([&] { calls.push_back("inner"); });
    });
  });
  // No frame has passed since the outer sequence was made, so the inner one, created while the
  // pass was already running, must have been picked up by that same pass.
  EXPECT_EQ(FrameCount(), made);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(TweenTest, RestartingSequenceSkipsItemsWhoseObjectIsGone) {
  // The first step is long over when its object goes; the loop's rewind must not touch it.
  auto& first = engine.CreateObject("First");
  Transform& second = object.GetTransform();
  Sequence loop = MakeSequence(engine)
                      .Append(ScaleTo(first.GetTransform(), 2.0f, 0.5f))
                      .Append(ScaleTo(second, 3.0f, 0.5f))
                      .SetLoops(kInfiniteLoops);
  // Frame 45 is halfway through the second step; the first ended at frame 30.
  Frames(45);
  engine.Destroy(first);
  Frames(60);  // into the second loop's second step
  EXPECT_TRUE(loop.IsActive());
  // Frame 105 is 15 frames into the second step of the second loop, so the lost first step still
  // takes up its half second. The scale was rewound to 1 and is eased towards 3: with OutQuad at
  // 0.5 that is 1 + 2 * 0.75 = 2.5.
  EXPECT_NEAR(second.localScale.x, 1.0f + 2.0f * EaseValue(kDefaultEase, 0.5f), 1e-4f);
}

}  // namespace
}  // namespace engine::testing
