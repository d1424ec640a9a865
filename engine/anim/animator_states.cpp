// The animator's parameters and state machine: transitions taken when their conditions hold,
// cross-fades, and the clip events of the time that passed.
#include <algorithm>
#include <cmath>

#include "engine/anim/animator_impl.h"
#include "engine/anim/parameter_hash.h"
#include "engine/core/engine.h"
#include "engine/core/type_table.h"

namespace engine {

namespace {

// For messages only. A hash cannot be turned back, so an identifier with no known name is shown as
// its number, as in "#1234".
std::string NameOf(int id) {
  std::string name = NameOfHash(id);
  return name.empty() ? "#" + std::to_string(id) : name;
}

}  // namespace

// ---- parameters ----

const AnimatorController* Animator::Impl::Controller() {
  // Compares the controller now set with the one the state was built for, so a change takes effect
  // at the next call. Everything derived from the old one goes together, since its indices mean
  // nothing in the new one. Its behaviours are dropped without an Exit, and Tell stays silent
  // until EnterDefaults has run.
  const AnimatorController* c = self.controller.Get();
  if (c != bound) {
    // A new controller (or none): its parameters and states from the start.
    bound = c;
    values.clear();
    layers.clear();
    behaviours.clear();
    entered = false;
    match.Clear();
    poseStep = poseFrame = -1;
    poseEntries.clear();
    if (c) {
      for (const auto& p : c->parameters)
        values.push_back(p.defaultValue);
      for (const auto& layer : c->layers) {
        LayerRun run;
        run.current = layer.defaultState;
        layers.push_back(run);
      }
    }
  }
  return c;
}

void Animator::Impl::WarnOnce(const std::string& name, const std::string& text) {
  // The controller's own set is shared by all its animators, so a fault in a common controller is
  // logged by the first to meet it. Without a controller, each animator keeps its own set.
  std::set<std::string>& warned = bound ? bound->Warned() : warnedWithoutController;
  if (!warned.insert(name).second)
    return;
  self.GetLog().Warning("Animator on " + self.Object().Path() + ": " + text);
}

// Calls Controller first, so the index returned fits the values of the controller now set. A
// missing parameter and one of the wrong type warn under the same name, so only the first of the
// two is logged.
int Animator::Impl::Parameter(int id, ParameterType type) {
  const AnimatorController* c = Controller();
  const int index = c ? c->FindParameter(id) : -1;
  if (index < 0) {
    const std::string name = NameOf(id);
    WarnOnce(name, c ? "no parameter named " + name + " in " + c->ResourcePath()
                     : "no controller, so no parameter named " + name);
    return -1;
  }
  if (c->parameters[index].type != type) {
    const std::string name = NameOf(id);
    WarnOnce(name, name + " is a " + ParameterTypeName(c->parameters[index].type) +
                       " parameter, not a " + ParameterTypeName(type) + " one");
    return -1;
  }
  return index;
}

// The version moves only on a real change. Pick relies on it to skip conditions already found
// false, so a value written past this method could leave a transition unnoticed.
void Animator::Impl::SetValue(int parameter, float value) {
  if (values[parameter] != value)
    ++valuesVersion;
  values[parameter] = value;
}

// ---- states ----

float Animator::Impl::Speed(const AnimatorStateDef& state) const {
  // A speed of 1.2 with its parameter at 0.5 gives 0.6. A product of zero holds the state still.
  float speed = state.speed;
  if (state.speedParameter >= 0)
    speed *= values[state.speedParameter];
  return speed;
}

// Normalised time is not wrapped: 3 seconds into a 2 second loop gives 1.5. A state without a clip
// counts as 1 second long. With no controller or a negative state the default info is returned.
AnimatorStateInfo Animator::Impl::Info(int layer, int state, float time) const {
  AnimatorStateInfo info;
  if (!bound || state < 0)
    return info;
  const AnimatorStateDef& def = StateDef(layer, state);
  info.name = def.name;
  info.nameHash = def.id;
  info.layer = layer;
  info.length = Length(def);
  info.normalizedTime = time / info.length;
  info.speed = Speed(def);
  info.loop = def.loop;
  return info;
}

float Animator::Impl::BaseNormalizedTime() const {
  const LayerRun& run = layers[0];
  return run.currentTime / Length(StateDef(0, run.current));
}

// Testing a trigger does not use it up. Pick may test one for a transition it then rejects, so
// only Take resets it.
bool Animator::Impl::ConditionHolds(const TransitionCondition& c) const {
  const float v = values[c.parameter];
  switch (c.mode) {
    case ConditionMode::True:
    case ConditionMode::Trigger:
      return v != 0;
    case ConditionMode::False:
      return v == 0;
    case ConditionMode::Equals:
      return v == c.value;
    case ConditionMode::NotEqual:
      return v != c.value;
    case ConditionMode::Greater:
      return v > c.value;
    case ConditionMode::Less:
      return v < c.value;
  }
  return false;
}

// Returns the first transition in the layer's order that may be taken now, or null. For an exit
// time of 0.75 on a 2 second clip, the state must have played 1.5 seconds, and the conditions must
// hold too.
const AnimatorTransitionDef* Animator::Impl::Pick(int layerIndex) const {
  const AnimatorLayerDef& layer = bound->layers[layerIndex];
  const LayerRun& run = layers[layerIndex];
  const bool fading = run.next >= 0;
  // Everything but an exit time was false before and has not changed since.
  const bool unchanged = run.quiet && run.quietValues == valuesVersion &&
                         run.quietCurrent == run.current && run.quietNext == run.next;
  for (const auto& t : layer.transitions) {
    // Exit times depend on the playing time, which moves on without a change of values, so these
    // transitions are tested at every step.
    if (unchanged && !(t.hasExitTime && t.from >= 0))
      continue;
    if (t.from < 0) {
      // From any state, but not into the state already playing or fading in.
      if (t.to == (fading ? run.next : run.current))
        continue;
    } else if (fading || t.from != run.current) {
      // A cross-fade is interrupted only by transitions from any state.
      continue;
    }
    // A little slack: frame times summed in floats fall just short of whole seconds.
    if (t.hasExitTime && t.from >= 0 &&
        run.currentTime / Length(layer.states[run.current]) + 1e-5f < t.exitTime)
      continue;
    // With no conditions this is true, which lets an exit time alone decide.
    if (std::all_of(t.conditions.begin(), t.conditions.end(),
                    [&](const TransitionCondition& c) { return ConditionHolds(c); }))
      return &t;
  }
  return nullptr;
}

// Call only while a fade is running. The incoming state becomes current before the old one hears
// its Exit, so a hook that asks the animator sees the layer already settled.
void Animator::Impl::FinishFade(int layer) {
  LayerRun& run = layers[layer];
  const int left = run.current;
  const float leftTime = run.currentTime;
  run.current = run.next;
  run.currentTime = run.nextTime;
  run.next = -1;
  run.fade = run.fadeDuration = 0;
  ++run.serial;
  Tell(layer, left, leftTime, Hook::Exit);
}

void Animator::Impl::SwitchTo(int layer, int state, float time) {
  LayerRun& run = layers[layer];
  // A running fade is completed first so that no state misses its Exit. Switching to C while A
  // fades into B tells Exit A, Exit B, then Enter C.
  if (run.next >= 0)
    FinishFade(layer);
  const int left = run.current;
  const float leftTime = run.currentTime;
  run.current = state;
  run.currentTime = time;
  ++run.serial;
  Tell(layer, left, leftTime, Hook::Exit);
  Tell(layer, state, time, Hook::Enter);
}

// Only the triggers of the transition taken are reset; others stay set for later. With a duration,
// the old state remains current and the new one runs beside it as `next` until FinishFade.
void Animator::Impl::Take(int layer, const AnimatorTransitionDef& t) {
  for (const auto& c : t.conditions) {
    if (c.mode == ConditionMode::Trigger)
      SetValue(c.parameter, 0);
  }
  if (t.duration <= 0) {
    SwitchTo(layer, t.to, 0);
    return;
  }
  LayerRun& run = layers[layer];
  if (run.next >= 0)
    FinishFade(layer);
  run.next = t.to;
  run.nextTime = 0;
  run.fade = 0;
  run.fadeDuration = t.duration;
  // The new state is entered when the fade begins, while the old one is told of its exit only when
  // the fade ends.
  Tell(layer, t.to, 0, Hook::Enter);
}

// Runs the clip events of a state passed between two of its times.
void Animator::Impl::FireEvents(int layer, int state, float from, float to) {
  // Time that stands still or runs backwards fires nothing.
  const AnimatorStateDef& def = StateDef(layer, state);
  const AnimationClip* clip = def.clip.Get();
  if (!clip || clip->events.empty() || to <= from)
    return;
  const float length = clip->length;
  // Loops repeat the events in every cycle; a held clip passes each once.
  int firstCycle = def.loop ? static_cast<int>(std::floor(from / length)) : 0;
  int lastCycle = def.loop ? static_cast<int>(std::floor(to / length)) : 0;
  // Bounds the work to 17 cycles when a long step passes over a very short clip; events of later
  // cycles are skipped.
  lastCycle = std::min(lastCycle, firstCycle + 16);
  for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
    for (const auto& e : clip->events) {
      const float at = cycle * length + e.time;
      // The span leaves out its start and includes its end, so an event on the border of two steps
      // fires once. The exception is an event at 0, which would otherwise be missed when a state
      // starts there. In a 2 second loop, a step from 1.9 to 2.1 fires that event again at 2.
      const bool passed = at > from || (from == 0 && at == 0);
      if (passed && at <= to)
        CallEvent(e.operation);
    }
  }
}

// Calls every enabled component on the object that has the operation, not just the first. Disabled
// ones do not count, so if only those have it the warning is still given.
void Animator::Impl::CallEvent(const std::string& operation) {
  bool called = false;
  for (const auto& component : self.Object().Components()) {
    const ComponentType* type = component->Type();
    const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
    if (!op || component->IsBeingDestroyed() || !component->Enabled())
      continue;
    called = true;
    self.GetEngine().CallHook(*component, [&] { op->call(type->self(*component)); });
  }
  if (!called)
    WarnOnce("event " + operation,
             "no component on it has an operation " + operation + " for an animation event");
}

// The order matters: times move first so that exit times are tested against the new time, and a
// finished fade is closed before Pick chooses from the state that is then current. At most one
// transition is taken per step.
void Animator::Impl::StepLayer(int l, float seconds) {
  {
    LayerRun& run = layers[l];
    const float before = run.currentTime;
    run.currentTime += seconds * Speed(StateDef(l, run.current));
    FireEvents(l, run.current, before, run.currentTime);
  }
  if (layers[l].next >= 0) {
    LayerRun& run = layers[l];
    const float before = run.nextTime;
    run.nextTime += seconds * Speed(StateDef(l, run.next));
    // The fade counts plain seconds, not the state's speed. At speed 2, a step of 0.1 moves the
    // state by 0.2 but the fade by 0.1.
    run.fade += seconds;
    FireEvents(l, run.next, before, run.nextTime);
    if (run.fade >= run.fadeDuration)
      FinishFade(l);
  }
  if (const AnimatorTransitionDef* t = Pick(l)) {
    Take(l, *t);
  } else {
    LayerRun& run = layers[l];
    // Records that nothing held for these values and states. Until one of them changes, Pick tests
    // only transitions with an exit time from a given state.
    run.quiet = true;
    run.quietValues = valuesVersion;
    run.quietCurrent = run.current;
    run.quietNext = run.next;
  }
  const LayerRun& run = layers[l];
  // Runs after the transition, so a state just entered also gets its first update in this step.
  // During a fade both states are updated.
  Tell(l, run.current, run.currentTime, Hook::Update);
  if (run.next >= 0)
    Tell(l, run.next, run.nextTime, Hook::Update);
}

}  // namespace engine
