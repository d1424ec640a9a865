/*
 * Gives game code its controls over a controller's state machines and advances them once per
 * animation update. Parameter calls look up an index by id and type, and a negative index turns
 * them into no-ops or default results. Play and MatchTarget act on the layers' running states,
 * matching on layer 0 only. Advance steps the layers, writes the bones when PoseDue allows it and
 * applies the target match last.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator_impl.h"
#include "engine/anim/parameter_hash.h"
#include "engine/core/engine.h"
#include "engine/core/type_table.h"

namespace engine {

namespace {

const TypeRegistration<Animator> animatorType{"Animator", [](auto& t) {
                                                t.Field("controller", &Animator::controller);
                                                t.Field("rig", &Animator::rig);
                                                t.Field("applyRootMotion",
                                                        &Animator::applyRootMotion);
                                              }};

}  // namespace

// The empty name stands for the animated object itself, since FindBone answers it with the
// animator's own transform.
const char* BoneOfBodyPart(BodyPart part) {
  switch (part) {
    case BodyPart::Root:
      return "";
    case BodyPart::Body:
      return "Pelvis";
    case BodyPart::LeftFoot:
      return "Foot.L";
    case BodyPart::RightFoot:
      return "Foot.R";
    case BodyPart::LeftHand:
      return "Hand.L";
    case BodyPart::RightHand:
      return "Hand.R";
  }
  return "";
}

Animator::Animator() : impl(std::make_unique<Impl>(*this)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Animator::~Animator() = default;

int Animator::StringToHash(const std::string& name) {
  return NameHash(name);
}

// Needs no matching removal: the system holds a Ref and erases entries whose animator is gone
// after each run.
void Animator::OnCreated() {
  GetEngine().GetSystem<AnimationSystem>().Add(*this);
}

void Animator::SetBool(int id, bool value) {
  const int p = impl->Parameter(id, ParameterType::Bool);
  if (p >= 0)
    impl->SetValue(p, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(int id) {
  const int p = impl->Parameter(id, ParameterType::Bool);
  return p >= 0 && impl->values[p] != 0;
}
void Animator::SetInteger(int id, int value) {
  const int p = impl->Parameter(id, ParameterType::Int);
  if (p < 0)
    return;
  // Integers pick variants (which cheer, which sitting pose), often at random: the trace shows
  // each choice, so runs that chose differently read differently.
  if (impl->values[p] != static_cast<float>(value)) {
    GetEngine().GetTrace().Write("animation_variant",
                                 {{"object", Object().Path()},
                                  {"parameter", impl->Controller()->parameters[p].name},
                                  {"value", value}});
  }
  impl->SetValue(p, static_cast<float>(value));
}
// Integers pass through float, so they are exact only up to 16777216 in size; 16777217 reads back
// as 16777216.
int Animator::GetInteger(int id) {
  const int p = impl->Parameter(id, ParameterType::Int);
  return p >= 0 ? static_cast<int>(impl->values[p]) : 0;
}
void Animator::SetFloat(int id, float value) {
  const int p = impl->Parameter(id, ParameterType::Float);
  if (p >= 0)
    impl->SetValue(p, value);
}
float Animator::GetFloat(int id) {
  const int p = impl->Parameter(id, ParameterType::Float);
  return p >= 0 ? impl->values[p] : 0.0f;
}
void Animator::SetTrigger(int id) {
  const int p = impl->Parameter(id, ParameterType::Trigger);
  if (p >= 0)
    impl->SetValue(p, 1);
}
void Animator::ResetTrigger(int id) {
  const int p = impl->Parameter(id, ParameterType::Trigger);
  if (p >= 0)
    impl->SetValue(p, 0);
}
// Asks the controller directly instead of going through Impl's typed lookup, so any parameter type
// counts.
bool Animator::HasParameter(const std::string& name) {
  const AnimatorController* c = impl->Controller();
  return c && c->FindParameter(StringToHash(name)) >= 0;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) {
  if (!impl->Controller() || layer < 0 || layer >= LayerCount())
    return {};
  const LayerRun& run = impl->layers[layer];
  return impl->Info(layer, run.current, run.currentTime);
}
AnimatorStateInfo Animator::GetNextStateInfo(int layer) {
  if (!IsInTransition(layer))
    return {};
  const LayerRun& run = impl->layers[layer];
  return impl->Info(layer, run.next, run.nextTime);
}
bool Animator::IsInTransition(int layer) {
  return impl->Controller() && layer >= 0 && layer < LayerCount() && impl->layers[layer].next >= 0;
}
// Zero without a controller, which makes the range checks built on it refuse every layer.
int Animator::LayerCount() {
  return impl->Controller() ? static_cast<int>(impl->layers.size()) : 0;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  const AnimatorController* c = impl->Controller();
  const int index =
      c && layer >= 0 && layer < LayerCount() ? c->layers[layer].FindState(state) : -1;
  if (index < 0) {
    impl->WarnOnce("state " + state, "no state named " + state + " to play");
    return;
  }
  // SwitchTo takes seconds: a normalized time of 0.5 in a state 1.2 seconds long starts it at 0.6.
  impl->SwitchTo(layer, index, normalizedTime * Impl::Length(c->layers[layer].states[index]));
}

Transform* Animator::FindBone(const std::string& name) {
  if (name.empty())
    return &GetTransform();
  return FindBelow(GetTransform(), name);
}
Transform* Animator::GetBoneTransform(BodyPart part) {
  return FindBone(BoneOfBodyPart(part));
}

void Animator::MatchTarget(BodyPart part, const Vector3& position, const Quaternion& rotation,
                           const MatchTargetWeightMask& weights, float startNormalizedTime,
                           float targetNormalizedTime) {
  MatchTarget(BoneOfBodyPart(part), position, rotation, weights, startNormalizedTime,
              targetNormalizedTime);
}

void Animator::MatchTarget(const std::string& bone, const Vector3& position,
                           const Quaternion& rotation, const MatchTargetWeightMask& weights,
                           float startNormalizedTime, float targetNormalizedTime) {
  if (!impl->Controller() || impl->layers.empty())
    return;
  // A cross-fade has no single state to match in.
  if (IsInTransition(0))
    return;
  Transform* t = FindBone(bone);
  if (!t) {
    impl->WarnOnce("bone " + bone, "no bone named " + bone + " to match");
    return;
  }
  impl->match.Set(impl->layers[0], impl->BaseNormalizedTime(), *t, position, rotation, weights,
                  startNormalizedTime, targetNormalizedTime);
}

bool Animator::IsMatchingTarget() const {
  return impl->match.Active();
}

void Animator::InterruptMatchTarget(bool completeMatch) {
  if (!impl->match.Active())
    return;
  impl->match.Interrupt(GetTransform(), impl->layers[0], impl->BaseNormalizedTime(), completeMatch);
}

bool Animator::Impl::PoseDue(double time, long long frame) {
  const bool following = poseFrame >= 0 && frame == poseFrame + 1;
  // Recorded on every call, not only on writes; otherwise a held-back frame would look like a gap
  // and force a write on the next one. A real gap, as after being disabled, makes the pose due at
  // once.
  poseFrame = frame;
  bool paced = !match.Active();
  float rate = 0;
  for (size_t l = 0; paced && l < layers.size(); ++l) {
    const float r = StateDef(static_cast<int>(l), layers[l].current).sampleRate;
    paced = layers[l].next < 0 && r > 0;
    rate = std::max(rate, r);
  }
  // Unpaced frames record -1, which no step of a non-negative time equals, so the first paced
  // frame after a cross-fade or match is always written.
  const long long step = paced ? static_cast<long long>(std::floor(time * rate)) : -1;
  bool due = !paced || !following || step != poseStep || poseEntries.size() != layers.size();
  // A changed serial makes the pose due even within the same step. The size test above must come
  // first, as it keeps this loop from reading past poseEntries.
  for (size_t l = 0; !due && l < layers.size(); ++l)
    due = poseEntries[l] != layers[l].serial;
  if (!due)
    return false;
  poseStep = step;
  poseEntries.resize(layers.size());
  for (size_t l = 0; l < layers.size(); ++l)
    poseEntries[l] = layers[l].serial;
  return true;
}

void Animator::Advance(float seconds) {
  if (!impl->Controller())
    return;
  Impl& s = *impl;
  if (!s.entered)
    s.EnterDefaults();
  // Layers step on every update, even when no pose follows, so a low sampleRate thins out the bone
  // writes and not the state machines' progress.
  for (size_t l = 0; l < s.layers.size(); ++l)
    s.StepLayer(static_cast<int>(l), seconds);
  const Clock& clock = GetEngine().GetClock();
  if (s.PoseDue(clock.TimeAtFrame(), clock.FrameCount()))
    s.pose.Write(*s.bound, s.layers);
  // Runs after the pose is written because the match places the object by where a bone is now;
  // PoseDue never holds a pose back while a match is active.
  s.match.Apply(GetTransform(), s.layers[0], s.BaseNormalizedTime());
}

}  // namespace engine
