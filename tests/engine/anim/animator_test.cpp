/*
 * Drives an Animator through engine frames and checks what results: the current state's name, its
 * normalised time, the bones' transforms, logged warnings and calls into listeners. A test builds
 * the figure with Make, sometimes from a controller it has just written with Write, changes
 * parameters between frames, and then runs Frames so that the changes take effect. The recording
 * types near the end share one Journal that outlives a test, so it has to be cleared before its
 * contents are compared.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/animation_system.h"

namespace engine::anim_testing {
namespace {

TEST_F(AnimTest, ParametersKeepTheirValuesByNameAndByIdentifier) {
  Make();
  EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.0f);  // the controller's default
  animator->SetBool("go", true);
  // Set by identifier and read back by name, while "go" goes the other way, so both forms have to
  // reach the same parameter.
  animator->SetInteger(Animator::StringToHash("variant"), 3);
  animator->SetFloat("speed", 0.25f);
  EXPECT_TRUE(animator->GetBool(Animator::StringToHash("go")));
  EXPECT_EQ(animator->GetInteger("variant"), 3);
  EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.25f);
  // The identifier depends on the characters alone: a string put together at run time matches the
  // literal, and a change of case does not.
  EXPECT_EQ(Animator::StringToHash("go"), Animator::StringToHash(std::string("g") + "o"));
  EXPECT_NE(Animator::StringToHash("go"), Animator::StringToHash("Go"));
}

TEST_F(AnimTest, UnknownOrMistypedParameterWarnsOnceAndChangesNothing) {
  Make();
  Frames(1);
  animator->SetBool("nothing", true);
  animator->SetBool("nothing", true);
  EXPECT_FALSE(animator->GetBool("nothing"));
  // Two different wrong setters on "speed" must still add up to one warning, so the report is made
  // once per parameter and not once per call or per type.
  animator->SetBool("speed", true);  // a float
  animator->SetInteger("speed", 2);
  EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.0f);
  const auto warnings = log->Texts(LogLevel::Warning);
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& w) {
                            return w.find("no parameter named nothing") != std::string::npos;
                          }),
            1);
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& w) {
                            return w.find("speed is a float parameter") != std::string::npos;
                          }),
            1);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimTest, BoolConditionStartsTheStateInTheSameFrameAndItsClipMovesTheBones) {
  Make();
  Frames(2);
  EXPECT_EQ(State(), "Idle");
  animator->SetBool("go", true);
  Frames(1);  // the transition is taken in this frame's animation update
  EXPECT_EQ(State(), "Raise");
  // The frame that takes the transition leaves the new state at time 0, so the 30 frames after it
  // give exactly 30/60 = 0.5.
  EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.0f);
  Frames(30);  // half a second of a one-second clip
  EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-4f);
  // The arm turns 90 degrees over the clip, so half of it gives 45.
  EXPECT_NEAR(ArmAngleZ(), 45.0f, 0.1f);
  // Position keys are offsets from the rig's rest position.
  EXPECT_NEAR(hand->GetTransform().localPosition.y, -0.5f + 0.25f, 1e-4f);
  EXPECT_NEAR(pelvis->GetTransform().localPosition.y, 1.0f, 1e-6f);  // unkeyed: at rest
}

TEST_F(AnimTest, ExitTimeLeavesTheStateWhenItsClipHasPlayedThrough) {
  Make();
  animator->SetBool("go", true);
  Frames(1);
  // With the entry frame counted apart, these bring the clip to 59/60, just short of its end. The
  // next frame reaches 1.0 and must leave in that same frame.
  Frames(59);
  EXPECT_EQ(State(), "Raise");
  Frames(1);
  EXPECT_EQ(State(), "Done");
}

TEST_F(AnimTest, SpeedParameterZeroHoldsTheStateUntilItIsRaised) {
  Make();
  animator->SetBool("go", true);
  Frames(1 + 24);  // 0.4 of the clip
  animator->SetFloat("speed", 0);
  // Two clip lengths' worth of frames: if time still ran, the exit time would have been reached
  // long before.
  Frames(120);
  EXPECT_EQ(State(), "Raise");
  EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.4f, 1e-4f);
  EXPECT_NEAR(ArmAngleZ(), 36.0f, 0.1f);
  animator->SetFloat("speed", 1);
  // The held 0.4 plus 36/60 makes 1.0, so the state goes on from where it stopped and does not
  // start again.
  Frames(36);
  EXPECT_EQ(State(), "Done");
}

TEST_F(AnimTest, TriggerIsConsumedByTheTransitionAndAnyStateDoesNotRestartItself) {
  Make();
  Frames(1);
  animator->SetTrigger("poke");
  Frames(1);
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_EQ(animator->GetNextStateInfo().name, "Wave");
  // Consumed: setting it again while Wave fades in or plays does not restart Wave.
  Frames(40);
  EXPECT_EQ(State(), "Wave");
  // A restart would throw the time back towards 0, so a larger value after the second trigger
  // shows that Wave simply played on.
  const float before = animator->GetCurrentStateInfo().normalizedTime;
  animator->SetTrigger("poke");
  Frames(1);
  EXPECT_GT(animator->GetCurrentStateInfo().normalizedTime, before);
  // Withdraws the trigger that no transition took, so that the next change of state can come from
  // "variant" alone.
  animator->ResetTrigger("poke");
  Frames(1);
  animator->SetInteger("variant", 1);
  Frames(1);
  EXPECT_EQ(State(), "Variant1");
}

TEST_F(AnimTest, CrossFadeBlendsTheTwoPosesOverItsDuration) {
  // A single key makes this clip constant at 80 degrees, so the angle seen during the fade depends
  // on the blend weight and not on the clip's time.
  Write("anim/clips/up.json",
        R"({"length": 1, "loop": true, "tracks": {"Arm": {"rotation": [[0, 0, 0, 80]]}}})");
  Write("anim/fade.json", R"({"parameters": [{"name": "up", "type": "bool"}],
    "states": [{"name": "Down", "clip": "still"}, {"name": "Up", "clip": "up"}],
    "transitions": [{"from": "Down", "to": "Up", "duration": 0.5,
                     "conditions": [{"parameter": "up"}]}]})");
  Make("anim/fade");
  Frames(1);
  animator->SetBool("up", true);
  Frames(1);
  Frames(15);  // a quarter of a second into the half-second fade
  EXPECT_TRUE(animator->IsInTransition());
  // Weight 0.25 / 0.5 = 0.5 puts the arm halfway to 80. One frame of this fade is worth 80 / 30,
  // about 2.7 degrees, so the tolerance still catches a fade that is a frame off.
  EXPECT_NEAR(ArmAngleZ(), 40.0f, 1.5f);
  // 35 frames in all, past the 30 that the fade lasts.
  Frames(20);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(State(), "Up");
  EXPECT_NEAR(ArmAngleZ(), 80.0f, 1e-3f);
}

TEST_F(AnimTest, DisabledAnimatorLeavesTheBonesWhereTheyAre) {
  Make();
  animator->SetBool("go", true);
  Frames(20);
  animator->SetEnabled(false);
  // Written by hand while the animator is off; if poses were still applied, this angle would be
  // overwritten.
  arm->GetTransform().localRotation = AngleAxis(-30, {0, 0, 1});
  Frames(30);
  EXPECT_NEAR(ArmAngleZ(), -30.0f, 1e-3f);
  const float held = animator->GetCurrentStateInfo().normalizedTime;
  animator->SetEnabled(true);
  Frames(1);
  // The 30 disabled frames must not count: the time moves on by one frame from the held value.
  EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, held + kFrame, 1e-4f);
  EXPECT_GT(ArmAngleZ(), 0.0f);
}

TEST_F(AnimTest, PlayJumpsToAStateAtATime) {
  Make();
  Frames(1);
  animator->Play("Raise", 0, 0.75f);
  Frames(1);
  EXPECT_EQ(State(), "Raise");
  // Unlike a state entered by a transition above, one started with Play has already advanced after
  // its first frame: 90 * (0.75 + 1/60) is about 69 degrees.
  EXPECT_NEAR(ArmAngleZ(), 90.0f * (0.75f + kFrame), 0.1f);
  animator->Play("Nowhere");
  EXPECT_TRUE(log->Contains("Animator on /Figure: no state named Nowhere to play"));
}

TEST_F(AnimTest, DestroyedAnimatorLeavesTheSystem) {
  Make();
  Frames(1);
  auto& system = engine->GetSystem<AnimationSystem>();
  EXPECT_EQ(system.AnimatorCount(), 1);
  // Destruction is carried out at the end of a frame, so the count is read after frames have run.
  engine->Destroy(*figure);
  Frames(2);
  EXPECT_EQ(system.AnimatorCount(), 0);
}

// Records the animation events and the hooks of its state's behaviours.
std::vector<std::string>& Journal() {
  // Built on first use and kept until the process ends, so one test's entries are still there when
  // the next one starts.
  static std::vector<std::string> journal;
  return journal;
}

class WaveListener : public Component {
 public:
  void OnWave() { Journal().push_back("wave"); }
};
// A namespace-scope object, so the type is registered before the tests run. The string is the name
// under which the operation can be called from data.
const TypeRegistration<WaveListener> waveListener{
    "WaveListener", [](auto& t) { t.Operation("OnWave", &WaveListener::OnWave); }};

// Writes a line per hook, led by the label so that the behaviours of two states can be told apart.
// The label and target come from the controller's JSON through the registration below; without a
// target the enter line ends at the state's name.
class RecordingBehaviour : public StateBehaviour {
 public:
  std::string label;
  Ref<SceneObject> target;
  // Cleared on entry and set by the first update, so a state that lasts many frames adds one
  // update line and the expected journal does not depend on the frame count.
  bool updated = false;
  void OnStateEnter(Animator&, const AnimatorStateInfo& s) override {
    Journal().push_back(label + " enter " + s.name + (target ? " " + target->name : ""));
    updated = false;
  }
  // The first update after each entry.
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override {
    if (!updated)
      Journal().push_back(label + " update " + s.name);
    updated = true;
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& s) override {
    Journal().push_back(label + " exit " + s.name);
  }
};
const StateBehaviourRegistration<RecordingBehaviour> recordingBehaviour{
    "RecordingBehaviour", [](auto& t) {
      t.Field("label", &RecordingBehaviour::label);
      t.Field("target", &RecordingBehaviour::target);
    }};

TEST_F(AnimTest, ClipEventsCallTheOperationOnceEveryLoop) {
  Make();
  Journal().clear();
  figure->AddComponent<WaveListener>();
  animator->Play("Wave");
  // Ends at 29/60 s, one frame before the event's time.
  Frames(29);
  EXPECT_TRUE(Journal().empty());
  Frames(1);  // 0.5 s
  EXPECT_EQ(Journal().size(), 1u);
  // 151 frames make about 2.517 s: past the second event at 2.5 s and well before a third at 4.5
  // s. The spare frame keeps rounding from deciding the result.
  Frames(121);  // one more loop of 2 s
  EXPECT_EQ(Journal().size(), 2u);
}

TEST_F(AnimTest, StateBehavioursAreToldOfEnterUpdateAndExitWithTheirFieldsSet) {
  // The target is a path starting at the figure, and the Pelvis in the first expected line proves
  // that it was resolved. Raise also lists an unregistered type, which must be reported without
  // stopping the behaviour beside it.
  Write("anim/behaved.json", R"({"parameters": [{"name": "go", "type": "bool"}],
    "states": [{"name": "Idle", "clip": "still",
                "behaviours": [{"type": "RecordingBehaviour", "label": "a", "target": "./Pelvis"}]},
               {"name": "Raise", "clip": "raise",
                "behaviours": [{"type": "RecordingBehaviour", "label": "b"},
                               {"type": "NoSuchBehaviour"}]}],
    "transitions": [{"from": "Idle", "to": "Raise", "duration": 0.1,
                     "conditions": [{"parameter": "go"}]}]})");
  Make("anim/behaved");
  // Cleared after Make, yet Idle's enter line is expected below: the first state is entered in a
  // frame, not while the controller loads.
  Journal().clear();
  Frames(2);
  animator->SetBool("go", true);
  Frames(10);
  // The two states overlap during the fade: Raise is entered and updated first, and Idle's exit
  // comes last, once the 0.1 s (6 frames) are over.
  const std::vector<std::string> expected = {"a enter Idle Pelvis", "a update Idle",
                                             "b enter Raise", "b update Raise", "a exit Idle"};
  EXPECT_EQ(Journal(), expected);
  EXPECT_TRUE(log->Contains("anim/behaved: state Raise: NoSuchBehaviour: no state behaviour"));
}

TEST_F(AnimTest, TargetMatchBringsTheBoneToTheTargetByTheWindowsEnd) {
  Make();
  animator->SetBool("go", true);
  Frames(1);
  const Vector3 target{2, 5, 3};
  // Full weight on x and z and none on y or rotation, so the target's height of 5 must have no
  // effect.
  MatchTargetWeightMask weights{.positionXYZWeight = {1, 0, 1}, .rotationWeight = 0};
  const float startY = figure->GetTransform().Position().y;
  // Asked every update, as a behaviour does, with the window 0.2 to 0.6; the hand is on the
  // target in the update that reaches 0.6 (the clip moves it on afterwards).
  bool reached = false;
  for (int i = 0; i < 40; ++i) {
    animator->MatchTarget(BodyPart::Root, target, {}, weights, 0.2f, 0.6f);
    animator->MatchTarget("Hand", target, {}, weights, 0.2f, 0.6f);
    Frames(1);
    const float nt = animator->GetCurrentStateInfo().normalizedTime;
    // This local hides the fixture's member of the same name, hence the this->.
    const Vector3 hand = this->hand->GetTransform().Position();
    if (nt < 0.2f) {
      EXPECT_NEAR(figure->GetTransform().Position().x, 0.0f, 1e-5f);
    } else if (nt >= 0.6f && !reached) {
      reached = true;
      EXPECT_NEAR(hand.x, 2.0f, 1e-3f);
      EXPECT_NEAR(hand.z, 3.0f, 1e-3f);
    } else if (nt > 0.3f && nt < 0.6f) {
      // Nothing is asserted between 0.2 and 0.3, where the hand may have hardly set out.
      EXPECT_TRUE(animator->IsMatchingTarget());
      EXPECT_GT(hand.z, 0.1f);  // on its way
      EXPECT_LT(hand.z, 3.0f);
    }
  }
  EXPECT_TRUE(reached);
  // The loop ends at 40/60, about 0.67, so the last requests were made after the window had closed
  // and must not start the match again.
  EXPECT_FALSE(animator->IsMatchingTarget());
  EXPECT_FLOAT_EQ(figure->GetTransform().Position().y, startY);  // weight 0
}

TEST_F(AnimTest, TargetMatchEndsWhenItsStateIsLeft) {
  Make();
  animator->SetBool("go", true);
  Frames(1);
  // The window spans the whole state and six frames reach only 0.1 of it, so it is leaving the
  // state that ends the match, not the window's end.
  animator->MatchTarget("Hand", {4, 0, 0}, {}, {}, 0.0f, 1.0f);
  Frames(6);
  EXPECT_TRUE(animator->IsMatchingTarget());
  animator->Play("Idle");
  Frames(1);
  EXPECT_FALSE(animator->IsMatchingTarget());
  // Taken after the state is left: the figure stays where the unfinished match had brought it,
  // with no motion left over.
  const Vector3 at = figure->GetTransform().Position();
  Frames(10);
  EXPECT_EQ(figure->GetTransform().Position(), at);
}

// The animator skips transitions whose inputs have not changed since they last failed; every kind
// of parameter change must still be seen in the frame it is made, after a long quiet spell, and
// an exit time must still arrive while nothing else changes.
TEST_F(AnimTest, EveryParameterChangeIsSeenAfterQuietFramesAndExitTimesStillArrive) {
  // The states share one clip, so the name alone shows which transition fired. The any-state
  // transition also needs a level below -1, which keeps it out of the way until the last step.
  Write("anim/picks.json", R"({
    "parameters": [{"name": "flag", "type": "bool"}, {"name": "count", "type": "int"},
                   {"name": "level", "type": "float"}, {"name": "kick", "type": "trigger"}],
    "states": [{"name": "Idle", "clip": "still"}, {"name": "Flag", "clip": "still"},
               {"name": "Count", "clip": "still"}, {"name": "Level", "clip": "still"},
               {"name": "Kick", "clip": "still"}, {"name": "Done", "clip": "still"}],
    "transitions": [
      {"from": "Idle", "to": "Flag", "conditions": [{"parameter": "flag"}]},
      {"from": "Idle", "to": "Count",
       "conditions": [{"parameter": "count", "mode": "equals", "value": 3}]},
      {"from": "Idle", "to": "Level",
       "conditions": [{"parameter": "level", "mode": "greater", "value": 0.5}]},
      {"from": "Idle", "to": "Kick", "conditions": [{"parameter": "kick"}]},
      {"from": "any", "to": "Idle", "conditions": [{"parameter": "flag", "mode": "false"},
                                                   {"parameter": "level", "mode": "less", "value": -1}]},
      {"from": "Flag", "to": "Done", "hasExitTime": true, "exitTime": 0.5},
      {"from": "Kick", "to": "Done", "hasExitTime": true, "exitTime": 0.5,
       "conditions": [{"parameter": "count", "mode": "notEqual", "value": 0}]}]})");
  // The miss must leave Idle in place and the hit must fire; the numeric pairs lie on either side
  // of their condition, as 0.25 and 0.75 do around 0.5.
  struct Case {
    const char* name;
    std::function<void(Animator&)> miss, hit;
    const char* state;
  };
  const Case cases[] = {
      {"bool", [](Animator&) {}, [](Animator& a) { a.SetBool("flag", true); }, "Flag"},
      {"int", [](Animator& a) { a.SetInteger("count", 2); },
       [](Animator& a) { a.SetInteger("count", 3); }, "Count"},
      {"float", [](Animator& a) { a.SetFloat("level", 0.25f); },
       [](Animator& a) { a.SetFloat("level", 0.75f); }, "Level"},
      {"trigger", [](Animator& a) { a.ResetTrigger("kick"); },
       [](Animator& a) { a.SetTrigger("kick"); }, "Kick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make("anim/picks");
    // Quiet frames before and after the miss let the transitions fail and be skipped both times,
    // so the hit has to wake them.
    Frames(30);
    c.miss(*animator);
    Frames(30);
    EXPECT_EQ(State(), "Idle");
    c.hit(*animator);
    // A single frame, so a change noticed one frame late fails here.
    Frames(1);
    EXPECT_EQ(State(), c.state);
  }
  // An exit time after quiet frames; one whose condition turns true only after the exit time.
  Make("anim/picks");
  animator->SetBool("flag", true);
  // One frame enters Flag and 19 play it, short of half the clip; 20 more make 39 and pass it.
  Frames(20);
  EXPECT_EQ(State(), "Flag");
  Frames(20);
  EXPECT_EQ(State(), "Done");
  Make("anim/picks");
  animator->SetTrigger("kick");
  // The exit time passes while count is still 0. The transition has to stay pending, so that the
  // change to 1 releases it in the next frame.
  Frames(60);
  EXPECT_EQ(State(), "Kick");
  animator->SetInteger("count", 1);
  Frames(1);
  EXPECT_EQ(State(), "Done");
  // From any state, after quiet frames in Done: both conditions must hold.
  animator->SetBool("flag", false);
  Frames(10);
  EXPECT_EQ(State(), "Done");
  animator->SetFloat("level", -2);
  Frames(1);
  EXPECT_EQ(State(), "Idle");
}

}  // namespace
}  // namespace engine::anim_testing
