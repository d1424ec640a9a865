// Poses come from clips sampled at the states' times; what the animator keeps from frame to frame
// (a held or constant channel's value) must never show through once the time has moved on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/animation_clip.h"

namespace engine::anim_testing {
namespace {

TEST(AnimationClip, HoldAtGivesTheStretchOverWhichTheTrackKeepsItsValue) {
  constexpr float kAll = std::numeric_limits<float>::infinity();
  const std::vector<ClipKey> one = {{0.5f, {1, 2, 3}}};
  const std::vector<ClipKey> three = {{0.2f, {0, 0, 0}}, {0.6f, {10, 0, 0}}, {1.0f, {0, 5, 0}}};
  const std::vector<ClipKey> together = {{0.5f, {1, 0, 0}}, {0.5f, {2, 0, 0}}};
  struct Case {
    const std::vector<ClipKey>* keys;
    float time;
    KeyHold expected;
  };
  const Case cases[] = {
      {&one, 0.0f, {-kAll, kAll, 0}},
      {&one, 9.0f, {-kAll, kAll, 0}},
      {&three, 0.0f, {-kAll, 0.2f, 0}},
      {&three, 0.2f, {-kAll, 0.2f, 0}},
      {&three, 0.4f, {0.4f, 0.4f, -1}},
      {&three, 0.6f, {0.6f, 0.6f, -1}},
      {&three, 1.0f, {1.0f, kAll, 2}},
      {&three, 3.0f, {1.0f, kAll, 2}},
      // Two keys at one time: the first up to it, the last only after it.
      {&together, 0.5f, {-kAll, 0.5f, 0}},
      {&together, 0.7f, {std::nextafter(0.5f, kAll), kAll, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("time " + std::to_string(c.time));
    const KeyHold hold = HoldAt(*c.keys, c.time);
    EXPECT_EQ(hold.from, c.expected.from);
    EXPECT_EQ(hold.to, c.expected.to);
    EXPECT_EQ(hold.key, c.expected.key);
    if (hold.key < 0)
      continue;
    // Everywhere in the stretch, sampling gives that key's value.
    for (float t : {hold.from, c.time, hold.to}) {
      if (!std::isfinite(t))
        continue;
      Vector3 v;
      for (bool smooth : {true, false}) {
        ASSERT_TRUE(SampleKeys(*c.keys, t, smooth, v));
        EXPECT_EQ(v, (*c.keys)[hold.key].value) << "at " << t;
      }
    }
  }
}

TEST(AnimationClip, EveryRotationKeyIsTurnedOnceWhenTheClipIsRead) {
  AnimationClip clip;
  const Status read = ReadClip(engine::Json::parse(R"({"tracks": {"Arm": {"rotation":
      [[0, 10, 20, 30], [1, -150, 0, 120]], "position": [[0, 0, 1, 0]]}}})"),
                               clip);
  ASSERT_TRUE(read) << read.GetError().Text();
  ASSERT_EQ(clip.tracks.size(), 1u);
  const ClipTrack& track = clip.tracks[0];
  ASSERT_EQ(track.turns.size(), 2u);
  for (size_t k = 0; k < 2; ++k)
    EXPECT_EQ(track.turns[k], QuaternionFromEuler(track.rotation[k].value));
}

// One clip behind two states, swapped with cross-fades, so one frame samples it at two times;
// a constant track, a rotation held before and after its keys, a position held at first, and a
// rotation moving about one axis, then another, while the others keep their angles.
class PoseSamplingTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    Write("anim/clips/shared.json", R"({"length": 1, "loop": true, "tracks": {
      "Pelvis": {"rotation": [[0, 10, 20, 30]]},
      "Arm": {"rotation": [[0.3, 0, 0, 0], [0.5, 30, 10, 60], [0.7, 0, 0, 90]]},
      "Hand": {"position": [[0.2, 0, 0, 0], [0.8, 0, 0.4, 0]],
               "rotation": [[0, 5, 40, -20], [0.6, 45, 40, -20], [1, 45, 70, -20]]}}})");
    Write("anim/swap.json", R"({
      "parameters": [{"name": "speed", "type": "float", "default": 1},
                     {"name": "swap", "type": "trigger"}],
      "states": [{"name": "A", "clip": "shared", "speedParameter": "speed"},
                 {"name": "B", "clip": "shared", "speedParameter": "speed"}],
      "transitions": [
        {"from": "A", "to": "B", "duration": 0.25, "conditions": [{"parameter": "swap"}]},
        {"from": "B", "to": "A", "duration": 0.25, "conditions": [{"parameter": "swap"}]}]})");
    Make("anim/swap");
    clip = testing_support::LoadedAsset<AnimationClip>(engine->GetResources(), "anim/clips/shared");
    ASSERT_NE(clip, nullptr);
  }

  struct Expected {
    Quaternion pelvis, arm, handTurn;
    Vector3 hand;
  };

  // The pose of the clip at a state's time, sampled from scratch (the rig's rests are zero turns).
  Expected At(float stateSeconds) const {
    const float t = clip->LocalTime(stateSeconds, true);
    Expected e;
    Vector3 v;
    SampleKeys(clip->FindTrack("Pelvis")->rotation, t, true, v);
    e.pelvis = Quaternion(1, 0, 0, 0) * QuaternionFromEuler(v);
    SampleKeys(clip->FindTrack("Arm")->rotation, t, true, v);
    e.arm = Quaternion(1, 0, 0, 0) * QuaternionFromEuler(v);
    SampleKeys(clip->FindTrack("Hand")->position, t, true, v);
    e.hand = Vector3(0, -0.5f, 0) + v;
    SampleKeys(clip->FindTrack("Hand")->rotation, t, true, v);
    e.handTurn = Quaternion(1, 0, 0, 0) * QuaternionFromEuler(v);
    return e;
  }

  const AnimationClip* clip = nullptr;
};

TEST_F(PoseSamplingTest, HeldStretchesHoldsAndFadesAllShowTheClipAtTheStatesTimes) {
  int fadedFrames = 0, heldFrames = 0, swapped = 0;
  for (int frame = 1; frame <= 200; ++frame) {
    if (frame == 25 || frame == 140)
      animator->SetFloat("speed", 0);  // held mid-motion, then all through a fade
    if (frame == 45 || frame == 160)
      animator->SetFloat("speed", 1);
    if (frame == 70 || frame == 110 || frame == 140) {
      animator->SetTrigger("swap");
      swapped = frame;
    }
    Frames(1);
    SCOPED_TRACE("frame " + std::to_string(frame));
    const AnimatorStateInfo now = animator->GetCurrentStateInfo();
    const Expected a = At(now.normalizedTime);  // one second long: normalised time is seconds
    const Transform& p = pelvis->GetTransform();
    const Transform& r = arm->GetTransform();
    const Transform& h = hand->GetTransform();
    if (!animator->IsInTransition()) {
      // Exactly what sampling afresh gives.
      EXPECT_EQ(p.localRotation, a.pelvis);
      EXPECT_EQ(r.localRotation, a.arm);
      EXPECT_EQ(h.localPosition, a.hand);
      EXPECT_EQ(h.localRotation, a.handTurn);
      heldFrames += animator->GetFloat("speed") == 0;
      continue;
    }
    ++fadedFrames;
    const AnimatorStateInfo next = animator->GetNextStateInfo();
    const Expected b = At(next.normalizedTime);
    const float w = std::clamp((frame - swapped) * kFrame / 0.25f, 0.0f, 1.0f);
    const auto near = [](const Quaternion& x, const Quaternion& y) {
      return std::abs(glm::dot(x, y)) > 1 - 1e-6f;
    };
    EXPECT_TRUE(near(p.localRotation, glm::slerp(a.pelvis, b.pelvis, w)));
    EXPECT_TRUE(near(r.localRotation, glm::slerp(a.arm, b.arm, w)));
    EXPECT_LT(glm::length(h.localPosition - glm::mix(a.hand, b.hand, w)), 1e-5f);
  }
  EXPECT_GT(fadedFrames, 20);
  EXPECT_GT(heldFrames, 15);
}

// Figures playing one clip: two in step, one a few frames behind, and one without a rig whose
// arm rests turned, so its rest is its own. The clip keeps its last samples for all of them: each
// must still show the clip at its own state's time over its own rest, every frame.
TEST_F(AnimTest, FiguresPlayingOneClipInAndOutOfStepEachShowItAtTheirOwnTimeAndRest) {
  Make("anim/test");
  struct Figure {
    Animator* animator = nullptr;
    Transform* arm = nullptr;
    Quaternion rest{1, 0, 0, 0};
  };
  std::vector<Figure> figures;
  const Quaternion turnedRest = QuaternionFromEuler({0, 30, 0});
  const auto add = [&](bool rigged) {
    SceneObject& root = engine->CreateObject("Figure" + std::to_string(figures.size()));
    SceneObject& p = engine->CreateObject("Pelvis", &root.GetTransform());
    SceneObject& a = engine->CreateObject("Arm", &p.GetTransform());
    Figure f;
    f.arm = &a.GetTransform();
    if (!rigged) {
      f.arm->localRotation = turnedRest;
      f.rest = turnedRest;
    }
    f.animator = &root.AddComponent<Animator>();
    f.animator->controller = animator->controller;
    if (rigged)
      f.animator->rig = animator->rig;
    figures.push_back(f);
  };
  add(true);
  add(true);
  Frames(1);
  for (Figure& f : figures)
    f.animator->Play("Wave");
  Frames(7);
  add(true);
  add(false);
  Frames(1);
  for (size_t i = 2; i < figures.size(); ++i)
    figures[i].animator->Play("Wave");
  const AnimationClip* wave =
      testing_support::LoadedAsset<AnimationClip>(engine->GetResources(), "anim/clips/wave");
  ASSERT_NE(wave, nullptr);
  for (int frame = 1; frame <= 150; ++frame) {
    Frames(1);
    SCOPED_TRACE("frame " + std::to_string(frame));
    for (size_t i = 0; i < figures.size(); ++i) {
      const Figure& f = figures[i];
      const float seconds = f.animator->GetCurrentStateInfo().normalizedTime * wave->length;
      Vector3 angles;
      SampleKeys(wave->FindTrack("Arm")->rotation, wave->LocalTime(seconds, true), wave->smooth,
                 angles);
      EXPECT_EQ(f.arm->localRotation, f.rest * QuaternionFromEuler(angles)) << "figure " << i;
    }
  }
  EXPECT_EQ(figures[0].arm->localRotation, figures[1].arm->localRotation);
  EXPECT_NE(figures[0].arm->localRotation, figures[2].arm->localRotation);
}

// A base layer swaying the arm under a layer that lifts the hand now and then. While the upper
// layer plays a clip the figure is posed from both; once it is back in its empty state the base
// layer poses alone again, from where the hand was lifted: the hand must be back at rest and the
// arm on the base clip, exactly.
TEST_F(AnimTest, ABoneOnlyAnUpperLayerKeyedIsBackAtRestWhenThatLayerStops) {
  Write("anim/clips/lift.json", R"({"length": 0.5, "loop": true, "tracks": {
    "Hand": {"position": [[0, 0, 0, 0], [0.5, 0, 0.3, 0]], "rotation": [[0, 20, 0, 0]]}}})");
  Write("anim/layered.json", R"({
    "parameters": [{"name": "lift", "type": "bool"}],
    "layers": [
      {"name": "Base", "defaultState": "Sway", "states": [{"name": "Sway", "clip": "wave"}]},
      {"name": "Hands", "weight": 1, "defaultState": "Empty",
       "states": [{"name": "Empty"}, {"name": "Lift", "clip": "lift"}],
       "transitions": [
         {"from": "Empty", "to": "Lift", "duration": 0.1, "conditions": [{"parameter": "lift"}]},
         {"from": "Lift", "to": "Empty", "duration": 0.1,
          "conditions": [{"parameter": "lift", "mode": "false"}]}]}]})");
  Make("anim/layered");
  const AnimationClip* wave =
      testing_support::LoadedAsset<AnimationClip>(engine->GetResources(), "anim/clips/wave");
  ASSERT_NE(wave, nullptr);
  const Vector3 handRest(0, -0.5f, 0);
  int alone = 0, lifted = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    if (frame == 20 || frame == 70)
      animator->SetBool("lift", true);
    if (frame == 45 || frame == 95)
      animator->SetBool("lift", false);
    Frames(1);
    SCOPED_TRACE("frame " + std::to_string(frame));
    const bool upperPlays =
        animator->GetCurrentStateInfo(1).name == "Lift" || animator->IsInTransition(1);
    const Transform& h = hand->GetTransform();
    if (upperPlays) {
      lifted += h.localPosition != handRest;
      continue;
    }
    ++alone;
    const float seconds = animator->GetCurrentStateInfo().normalizedTime * wave->length;
    Vector3 angles;
    SampleKeys(wave->FindTrack("Arm")->rotation, wave->LocalTime(seconds, true), wave->smooth,
               angles);
    EXPECT_EQ(arm->GetTransform().localRotation, QuaternionFromEuler(angles));
    EXPECT_EQ(h.localPosition, handRest);
    EXPECT_EQ(h.localRotation, Quaternion(1, 0, 0, 0));
  }
  EXPECT_GT(alone, 50);
  EXPECT_GT(lifted, 30);
}

// A swaying state posed 20 times a second, the wave (a full-rate state) faded in from it, and
// back: the sway's pose is its clip's at the state's time on the frames where the game clock
// reaches another twentieth of a second, held in between; fades and the wave pose every frame.
TEST_F(AnimTest, AStateWithASampleRateIsPosedOnTheClocksStepsAndHeldBetweenThem) {
  Write("anim/paced.json", R"({
    "parameters": [{"name": "poke", "type": "trigger"}, {"name": "calm", "type": "trigger"}],
    "defaultState": "Sway",
    "states": [{"name": "Sway", "clip": "wave", "sampleRate": 20}, {"name": "Wave", "clip": "wave"}],
    "transitions": [
      {"from": "Sway", "to": "Wave", "duration": 0.25, "conditions": [{"parameter": "poke"}]},
      {"from": "Wave", "to": "Sway", "duration": 0, "conditions": [{"parameter": "calm"}]}]})");
  Make("anim/paced");
  const AnimationClip* wave =
      testing_support::LoadedAsset<AnimationClip>(engine->GetResources(), "anim/clips/wave");
  ASSERT_NE(wave, nullptr);
  long long lastStep = -1;
  Quaternion last{1, 0, 0, 0};
  int held = 0, posed = 0, everyFrame = 0;
  for (int frame = 1; frame <= 150; ++frame) {
    if (frame == 60)
      animator->SetTrigger("poke");
    if (frame == 100)
      animator->SetTrigger("calm");
    Frames(1);
    SCOPED_TRACE("frame " + std::to_string(frame));
    const Quaternion now = arm->GetTransform().localRotation;
    const bool swaying = State() == "Sway" && !animator->IsInTransition();
    const long long step =
        static_cast<long long>(std::floor(engine->GetClock().TimeAtFrame() * 20));
    if (swaying && step == lastStep) {
      EXPECT_EQ(now, last) << "posed between two steps";
      ++held;
    } else if (frame > 1) {
      if (!animator->IsInTransition()) {
        const float seconds = animator->GetCurrentStateInfo().normalizedTime * wave->length;
        Vector3 angles;
        SampleKeys(wave->FindTrack("Arm")->rotation, wave->LocalTime(seconds, true), wave->smooth,
                   angles);
        EXPECT_GT(std::abs(glm::dot(now, QuaternionFromEuler(angles))), 1 - 1e-6f)
            << "not the clip's pose at the state's time";
      }
      EXPECT_NE(now, last) << "not posed on a step, in a fade or at full rate";
      (swaying ? posed : everyFrame) += 1;
    }
    lastStep = swaying ? step : -1;
    last = now;
  }
  EXPECT_GT(held, 60);
  EXPECT_GT(posed, 30);
  EXPECT_GT(everyFrame, 35);
}

}  // namespace
}  // namespace engine::anim_testing
