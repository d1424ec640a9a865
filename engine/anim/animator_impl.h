#pragma once
// The animator's inner state, shared by the files that each do one of its jobs: parameters and
// the state machine (animator_states.cpp), state behaviours (animator_behaviours.cpp), sampling
// and blending (pose_sampler.cpp) and target matching (target_match.cpp). Only those include it.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/layer_run.h"
#include "engine/anim/pose_sampler.h"
#include "engine/anim/target_match.h"

namespace engine {

struct Animator::Impl {
  explicit Impl(Animator& self) : self(self) {}

  Animator& self;
  const AnimatorController* bound = nullptr;  // the controller the values below belong to
  std::vector<float> values;                  // per parameter; written only through SetValue
  long long valuesVersion = 0;                // counts changes of `values`
  std::vector<LayerRun> layers;
  // [layer][state] -> the state's behaviours
  std::vector<std::vector<std::vector<std::unique_ptr<StateBehaviour>>>> behaviours;
  bool entered = false;  // default states entered, behaviours made, bones bound
  PoseSampler pose;
  TargetMatch match;
  std::set<std::string> warnedWithoutController;

  // ---- parameters (animator_states.cpp) ----

  // The controller now set, starting its parameters and states afresh when it changed.
  const AnimatorController* Controller();
  void WarnOnce(const std::string& name, const std::string& text);
  // The index of parameter `id` when it exists with type `type`, else -1 (after a warning).
  int Parameter(int id, ParameterType type);
  void SetValue(int parameter, float value);

  // ---- states (animator_states.cpp) ----

  const AnimatorStateDef& StateDef(int layer, int state) const {
    return bound->layers[layer].states[state];
  }
  static float Length(const AnimatorStateDef& state) {
    return state.clip ? state.clip->length : 1.0f;
  }
  float Speed(const AnimatorStateDef& state) const;
  AnimatorStateInfo Info(int layer, int state, float time) const;
  // The base layer's current state's normalised time.
  float BaseNormalizedTime() const;

  // Advances one layer by `seconds`: its states' times and clip events, a finished fade, then
  // the transition that holds, and its states' behaviours' updates.
  void StepLayer(int layer, float seconds);
  void SwitchTo(int layer, int state, float time);

  // ---- the bones' pace (animator.cpp) ----

  // Whether this update, of frame `frame` at game time `time` (seconds), writes the bones:
  // always, but while every layer plays a state with a sample rate alone (no fade, no target
  // match), only when the clock has reached another step of that rate since the last write, a
  // layer entered a state, or the last update was not the frame before (the animator was off).
  bool PoseDue(double time, long long frame);
  long long poseStep = -1;             // the clock's step at the last write; -1: due anyway
  long long poseFrame = -1;            // the frame of the last update
  std::vector<long long> poseEntries;  // each layer's LayerRun::serial at the last write

  // ---- state behaviours (animator_behaviours.cpp) ----

  enum class Hook { Enter, Update, Exit };
  void Tell(int layer, int state, float time, Hook hook);
  // Binds the bones, makes the behaviours and enters every layer's default state.
  void EnterDefaults();

 private:
  bool ConditionHolds(const TransitionCondition& c) const;
  const AnimatorTransitionDef* Pick(int layer) const;
  void FinishFade(int layer);
  void Take(int layer, const AnimatorTransitionDef& t);
  void FireEvents(int layer, int state, float from, float to);
  void CallEvent(const std::string& operation);
  void MakeBehaviours();
};

}  // namespace engine
