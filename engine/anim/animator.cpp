/*
 * Steps each layer's state machine through time and turns the outcome into local bone poses.
 * Advance drives one update: per layer it moves the state times, fires clip events, ends a due
 * cross-fade, takes at most one transition and tells the behaviours, then the blended pose is
 * written and a target match moves the root. Game calls mostly change parameter values, which the
 * next Advance reads. All this state sits in Animator::Impl, whose Controller() rebuilds values
 * and layers when the controller field has changed, so parameter and state calls go through it
 * first. Bones and behaviours wait for the first Advance.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/anim/animation_system.h"
#include "engine/anim/parameter_hash.h"
#include "engine/core/engine.h"
#include "engine/core/type_table.h"

namespace engine {

namespace {

// The strings are the field names that scene data uses, so renaming one here cuts off data written
// with the old name.
const TypeRegistration<Animator> animatorType{"Animator", [](auto& t) {
                                                t.Field("controller", &Animator::controller);
                                                t.Field("rig", &Animator::rig);
                                                t.Field("applyRootMotion",
                                                        &Animator::applyRootMotion);
                                              }};

// A transform the animator writes to. The raw pointer may be followed only while the token has not
// expired, which WritePose tests before each write. Clip keys are offsets from the rest values, so
// these must not change while samples made from them are cached.
struct Bone {
  std::string name;
  Transform* transform = nullptr;
  LifeToken token;
  Vector3 restPosition{0, 0, 0};
  Quaternion restRotation{1, 0, 0, 0};
};

// What a bone's track of one clip gave at the last time sampled, and the stretch of clip time
// over which that stays true, so a held or constant channel is sampled once, not every frame.
struct TrackSample {
  float rotationFrom = 1, rotationTo = 0;  // empty: nothing sampled yet
  float positionFrom = 1, positionTo = 0;
  // Already combined with the bone's rest rotation, so a cached sample is valid only for the bones
  // it was made with. BindBones drops the samples together with the bones.
  Quaternion rotation{1, 0, 0, 0};  // the bone's local rotation
  Vector3 position{0, 0, 0};        // the bone's local position
};

// A clip as one animator plays it: the bone of each track, and each track's last sample.
struct ClipBinding {
  // Runs parallel to the clip's tracks, as does `samples`; the values index Impl::bones.
  std::vector<int> bones;  // per track; -1 for a bone the figure lacks
  std::vector<TrackSample> samples;
};

// Three arrays parallel to Impl::bones. `keyed` marks the bones that a track wrote, which lets an
// upper layer leave the others as the layers below set them.
struct Pose {
  std::vector<Vector3> position;
  std::vector<Quaternion> rotation;
  std::vector<char> keyed;
};

// One layer's place in its state machine. During a cross-fade both times run on, and `current`
// stays the state being faded out until FinishFade moves `next` into its place.
struct LayerRun {
  int current = 0;
  float currentTime = 0;  // seconds in the current state
  int next = -1;          // the state faded in, or -1
  float nextTime = 0;
  float fade = 0;  // seconds of the cross-fade so far
  float fadeDuration = 0;
  // Goes up when `current` is replaced, not when a fade begins, so a match carries on while its
  // state fades out. It also tells a state entered again from the earlier stay in it, which the
  // state index alone could not.
  long long serial = 0;  // counts state entries, so a match knows its state was left
  // When no transition could be taken: the parameters' version and the states then. Until one
  // of them changes, only transitions that wait for an exit time can become possible.
  bool quiet = false;
  long long quietValues = 0;
  int quietCurrent = -1;
  int quietNext = -1;
};

// A running target match on the base layer. `start`, `target` and `last` are normalised times of
// the state in `state`, and `bone` may be used only while `boneToken` lives.
struct Match {
  bool active = false;
  Transform* bone = nullptr;
  LifeToken boneToken;
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  MatchTargetWeightMask weights;
  float start = 0;
  float target = 1;
  float last = 0;  // normalised time matched up to
  int state = -1;
  long long serial = 0;
};

// Settles the object paths in a behaviour's fields against the animated object.
class BehaviourReferences : public ReferenceResolver {
 public:
  BehaviourReferences(Animator& animator) : animator(animator) {}

  // Only queues the assignment, because the object is looked up in Settle, once all fields have
  // been read.
  void Defer(const std::string& path, std::function<std::string(SceneObject&)> assign) override {
    pending.push_back({path, std::move(assign)});
  }
  Asset* LoadAsset(const std::type_index& type, const std::string& path,
                   std::string& error) override {
    return animator.GetEngine().GetResources().Load(type, path, error);
  }

  // Stops at the first path that fails and returns its message; assignments made before that stay
  // made. An empty string means that all were settled.
  std::string Settle() {
    for (auto& [path, assign] : pending) {
      SceneObject* target = Find(path);
      if (!target)
        return "no object at " + path;
      std::string error = assign(*target);
      if (!error.empty())
        return error;
    }
    return {};
  }

 private:
  // A path starting with '/' is looked up in the animator's own scene first and then through the
  // engine. Others start at the animated object: "." is the object itself and each leading ".."
  // climbs one parent. An empty path gives null, which Settle reports as an error.
  SceneObject* Find(const std::string& path) {
    if (path.empty())
      return nullptr;
    if (path[0] == '/') {
      if (SceneObject* o = animator.Object().GetScene().Find(path))
        return o;
      return animator.GetEngine().FindObject(path);
    }
    Transform* at = &animator.GetTransform();
    std::string rest = path;
    if (rest == ".")
      return &at->Object();
    if (rest.rfind("./", 0) == 0)
      rest = rest.substr(2);
    // Each round strips one "..": "../../Door" becomes "../Door", then "Door", with `at` two
    // parents up. A bare ".." leaves an empty rest, which means the parent itself. Climbing past
    // the top gives null.
    while (rest == ".." || rest.rfind("../", 0) == 0) {
      at = at->Parent();
      if (!at)
        return nullptr;
      rest = rest.size() > 2 ? rest.substr(3) : std::string();
    }
    if (rest.empty())
      return &at->Object();
    Transform* found = at->Find(rest);
    return found ? &found->Object() : nullptr;
  }

  Animator& animator;
  std::vector<std::pair<std::string, std::function<std::string(SceneObject&)>>> pending;
};

// Tests all direct children before going down into them, so a child wins over a deeper namesake.
// Below that the search is depth first: a match deep under the first child beats a shallower one
// under the second. The root's own name is not tested.
Transform* FindBelow(Transform& root, const std::string& name) {
  for (Transform* child : root.Children()) {
    if (child->Object().name == name)
      return child;
  }
  for (Transform* child : root.Children()) {
    if (Transform* found = FindBelow(*child, name))
      return found;
  }
  return nullptr;
}

}  // namespace

// The empty name for Root is what FindBone takes to mean the animated object itself. The return
// after the switch serves values outside the enumeration.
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

// `values` runs parallel to the bound controller's parameters, `layers` and `behaviours` to its
// layers, so an index from the controller fits them only after Controller() has run.
struct Animator::Impl {
  explicit Impl(Animator& self) : self(self) {}

  Animator& self;
  const AnimatorController* bound = nullptr;  // the controller the values below belong to
  std::vector<float> values;                  // per parameter; written only through SetValue
  // Not reset for a new controller. That does no harm, since new layer runs start with `quiet`
  // false and so compare no version.
  long long valuesVersion = 0;                // counts changes of `values`
  std::vector<LayerRun> layers;
  // [layer][state] -> the state's behaviours
  std::vector<std::vector<std::vector<std::unique_ptr<StateBehaviour>>>> behaviours;
  bool entered = false;  // default states entered, behaviours made, bones bound
  std::vector<Bone> bones;
  std::map<std::string, int> boneIndex;
  // Keyed by the clip's address. The bindings hold indices into `bones`, so they must be cleared
  // whenever the bones are bound again.
  std::unordered_map<const AnimationClip*, ClipBinding> clipBindings;
  Match match;
  std::set<std::string> warnedWithoutController;

  // ---- parameters ----

  const AnimatorController* Controller() {
    const AnimatorController* c = self.controller.Get();
    // Clearing `entered` makes the next Advance bind the bones and make the behaviours again. The
    // old behaviours are destroyed here without an exit hook, and a running match ends because its
    // state index belongs to the old controller.
    if (c != bound) {
      // A new controller (or none): its parameters and states from the start.
      bound = c;
      values.clear();
      layers.clear();
      behaviours.clear();
      entered = false;
      match = {};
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

  void WarnOnce(const std::string& name, const std::string& text) {
    // With a controller bound the set of warned names is the controller's, so animators that share
    // it warn once between them.
    std::set<std::string>& warned = bound ? bound->Warned() : warnedWithoutController;
    if (!warned.insert(name).second)
      return;
    self.GetLog().Warning("Animator on " + self.Object().Path() + ": " + text);
  }

  static std::string NameOf(int id) {
    std::string name = NameOfHash(id);
    return name.empty() ? "#" + std::to_string(id) : name;
  }

  // The index of parameter `id` when it exists with type `type`, else -1 (after a warning).
  int Parameter(int id, ParameterType type) {
    // Setters skip the write on -1 and getters return their default. Both kinds of warning use the
    // parameter's name as key, so a name that is misused in several ways is logged once.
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

  // Only a real change counts. Code that sets the same value every frame therefore leaves the
  // quiet mark of a layer valid, and Pick can keep skipping its tests.
  void SetValue(int parameter, float value) {
    if (values[parameter] != value)
      ++valuesVersion;
    values[parameter] = value;
  }

  // ---- states ----

  const AnimatorStateDef& StateDef(int layer, int state) const {
    return bound->layers[layer].states[state];
  }

  // A state without a clip counts as one second long, so its normalised time equals its time in
  // seconds.
  static float Length(const AnimatorStateDef& state) {
    return state.clip ? state.clip->length : 1.0f;
  }

  // The parameter multiplies the state's own speed: a speed of 1.5 with a parameter at 0.5 plays
  // at 0.75.
  float Speed(const AnimatorStateDef& state) const {
    float speed = state.speed;
    if (state.speedParameter >= 0)
      speed *= values[state.speedParameter];
    return speed;
  }

  // The normalised time is not wrapped, so a looping state 5 seconds into a 2 second clip reports
  // 2.5. Without a controller or a state the default info is returned.
  AnimatorStateInfo Info(int layer, int state, float time) const {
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

  template <class Hook>
  void Tell(int layer, int state, float time, Hook hook) {
    // Before the first Advance no hook runs, so a state chosen by Play until then is announced by
    // EnterDefaults instead.
    if (!entered || layer >= static_cast<int>(behaviours.size()))
      return;
    // By index: a behaviour's hook may change parameters, never the list itself.
    auto& list = behaviours[layer][state];
    if (list.empty())
      return;  // most states have none; the info copies the state's name
    // Taken once before the loop, so the behaviours of a state see the same values even when an
    // earlier one changes a parameter.
    const AnimatorStateInfo info = Info(layer, state, time);
    for (size_t i = 0; i < list.size(); ++i) {
      StateBehaviour* b = list[i].get();
      self.GetEngine().CallHook(self, [&] { hook(*b, info); });
    }
  }
  void Enter(int layer, int state, float time) {
    Tell(layer, state, time,
         [&](StateBehaviour& b, const AnimatorStateInfo& i) { b.OnStateEnter(self, i); });
  }
  void Exit(int layer, int state, float time) {
    Tell(layer, state, time,
         [&](StateBehaviour& b, const AnimatorStateInfo& i) { b.OnStateExit(self, i); });
  }
  void Update(int layer, int state, float time) {
    Tell(layer, state, time,
         [&](StateBehaviour& b, const AnimatorStateInfo& i) { b.OnStateUpdate(self, i); });
  }

  // Parameters of every type are stored as floats. Bools and triggers hold 0 or 1, and Equals and
  // NotEqual compare exactly, with no tolerance.
  bool ConditionHolds(const TransitionCondition& c) const {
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

  // The first transition in list order that holds wins, so that order is the priority. Exit times
  // are compared with the unwrapped time: an exit time of 0.75 in a 2 second loop is met at 1.5
  // seconds and stays met in later cycles.
  const AnimatorTransitionDef* Pick(int layerIndex) const {
    const AnimatorLayerDef& layer = bound->layers[layerIndex];
    const LayerRun& run = layers[layerIndex];
    const bool fading = run.next >= 0;
    // Everything but an exit time was false before and has not changed since.
    const bool unchanged = run.quiet && run.quietValues == valuesVersion &&
                           run.quietCurrent == run.current && run.quietNext == run.next;
    for (const auto& t : layer.transitions) {
      // An exit time counts only for a transition from a named state, here and in the test below.
      // One from any state ignores it, so with nothing changed it can be skipped.
      if (unchanged && !(t.hasExitTime && t.from >= 0))
        continue;
      // Without the check on the target, a bool that stays true would take the same transition
      // again on every update.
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
      // An empty condition list holds, so a transition with only an exit time is taken as soon as
      // that time is reached.
      if (std::all_of(t.conditions.begin(), t.conditions.end(),
                      [&](const TransitionCondition& c) { return ConditionHolds(c); }))
        return &t;
    }
    return nullptr;
  }

  // The run is updated before the exit hook, so a behaviour that asks for the current state sees
  // the new one; the old state and time are saved for the hook. There is no enter hook, as Take
  // called it when the fade began.
  void FinishFade(int layer) {
    LayerRun& run = layers[layer];
    const int left = run.current;
    const float leftTime = run.currentTime;
    run.current = run.next;
    run.currentTime = run.nextTime;
    run.next = -1;
    run.fade = run.fadeDuration = 0;
    ++run.serial;
    Exit(layer, left, leftTime);
  }

  void SwitchTo(int layer, int state, float time) {
    LayerRun& run = layers[layer];
    // Ending the fade first gives both states their exit hook. With A fading into B, a jump to C
    // exits A, then B, and then enters C.
    if (run.next >= 0)
      FinishFade(layer);
    const int left = run.current;
    const float leftTime = run.currentTime;
    run.current = state;
    run.currentTime = time;
    ++run.serial;
    Exit(layer, left, leftTime);
    Enter(layer, state, time);
  }

  void Take(int layer, const AnimatorTransitionDef& t) {
    // Only the triggers this transition tests are used up. They are cleared before the hooks run,
    // so a hook may set one again for a later transition. Layers updated after this one already
    // see them cleared.
    for (const auto& c : t.conditions) {
      if (c.mode == ConditionMode::Trigger)
        SetValue(c.parameter, 0);
    }
    if (t.duration <= 0) {
      SwitchTo(layer, t.to, 0);
      return;
    }
    LayerRun& run = layers[layer];
    // Reached by a transition from any state during a fade. The state being faded in becomes
    // current at once, and the new fade starts from it.
    if (run.next >= 0)
      FinishFade(layer);
    run.next = t.to;
    run.nextTime = 0;
    run.fade = 0;
    run.fadeDuration = t.duration;
    Enter(layer, t.to, 0);
  }

  // Runs the clip events of a state passed between two of its times.
  void FireEvents(int layer, int state, float from, float to) {
    const AnimatorStateDef& def = StateDef(layer, state);
    const AnimationClip* clip = def.clip.Get();
    // Time that stands still or runs backwards fires no events.
    if (!clip || clip->events.empty() || to <= from)
      return;
    const float length = clip->length;
    // Loops repeat the events in every cycle; a held clip passes each once.
    int firstCycle = def.loop ? static_cast<int>(std::floor(from / length)) : 0;
    int lastCycle = def.loop ? static_cast<int>(std::floor(to / length)) : 0;
    // Limits one update to 17 cycles, so a long step over a very short clip cannot run events
    // without bound.
    lastCycle = std::min(lastCycle, firstCycle + 16);
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
      for (const auto& e : clip->events) {
        // An event counts when it lies after `from` and up to `to`, so one that falls exactly on
        // an update's end fires once. With a 2 second loop going from 1.9 to 2.3, cycles 0 and 1
        // are tried, and an event at 0.2 fires as 2.2 in cycle 1. An event at 0 needs the extra
        // test to fire on the state's first step.
        const float at = cycle * length + e.time;
        const bool passed = at > from || (from == 0 && at == 0);
        if (passed && at <= to)
          CallEvent(e.operation);
      }
    }
  }

  // Calls the operation on every enabled component of the object that has it, not just the first.
  // The warning comes only when none could be called.
  void CallEvent(const std::string& operation) {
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

  // ---- start ----

  void BindBones() {
    // Without a rig the rest pose is read from the transforms as they stand, so this has to run
    // before WritePose first moves them. A bone that is not found stays out of `boneIndex`, and
    // its tracks are then bound to -1 and skipped.
    bones.clear();
    boneIndex.clear();
    clipBindings.clear();
    Transform& root = self.GetTransform();
    auto add = [&](const std::string& name, const Vector3* restPosition,
                   const Quaternion* restRotation) {
      if (boneIndex.count(name))
        return;
      Transform* t = FindBelow(root, name);
      if (!t) {
        WarnOnce("bone " + name, "no bone named " + name + " below it");
        return;
      }
      Bone bone;
      bone.name = name;
      bone.transform = t;
      bone.token = TokenOfTransform(*t);
      bone.restPosition = restPosition ? *restPosition : t->localPosition;
      bone.restRotation = restRotation ? *restRotation : t->localRotation;
      // The index is the size before the push, so these two lines must keep their order.
      boneIndex[name] = static_cast<int>(bones.size());
      bones.push_back(bone);
    };
    if (const Rig* r = self.rig.Get()) {
      for (const auto& b : r->bones)
        add(b.name, &b.restPosition, &b.restRotation);
    } else {
      // Without a rig, every bone a clip keys, at rest where it stands now.
      for (const auto& layer : bound->layers) {
        for (const auto& state : layer.states) {
          if (state.clip) {
            for (const auto& track : state.clip->tracks)
              add(track.bone, nullptr, nullptr);
          }
        }
      }
    }
  }

  // Built on first use of a clip and kept. The returned reference stays good when more clips are
  // added, because an unordered_map does not move its elements on a rehash.
  ClipBinding& Binding(const AnimationClip& clip) {
    auto it = clipBindings.find(&clip);
    if (it != clipBindings.end())
      return it->second;
    ClipBinding binding;
    for (const auto& track : clip.tracks) {
      const auto b = boneIndex.find(track.bone);
      binding.bones.push_back(b == boneIndex.end() ? -1 : b->second);
    }
    binding.samples.resize(clip.tracks.size());
    return clipBindings.emplace(&clip, std::move(binding)).first->second;
  }

  // A behaviour that cannot be made, read or settled is logged and left out, while the others are
  // still made.
  void MakeBehaviours() {
    behaviours.clear();
    behaviours.resize(bound->layers.size());
    for (size_t l = 0; l < bound->layers.size(); ++l) {
      const auto& states = bound->layers[l].states;
      behaviours[l].resize(states.size());
      for (size_t s = 0; s < states.size(); ++s) {
        for (const auto& def : states[s].behaviours) {
          const std::string where =
              bound->ResourcePath() + ": state " + states[s].name + ": " + def.type + ": ";
          std::unique_ptr<StateBehaviour> made = StateBehaviourTypes::Instance().Make(def.type);
          const ComponentType* type = TypeTable::Instance().Find(def.type);
          // Both lookups are needed: one makes the object, the other describes its fields, and
          // `self` gives the pointer that the field reader writes through.
          if (!made || !type || !type->self) {
            self.GetLog().Error(where + "no state behaviour of that type");
            continue;
          }
          BehaviourReferences refs(self);
          // Reading the fields queues the object paths in `refs`; Settle resolves them only if the
          // reading itself succeeded.
          std::string error = ReadRecordFields(*type, type->self(*made), def.fields, refs);
          if (error.empty())
            error = refs.Settle();
          if (!error.empty()) {
            self.GetLog().Error(where + error);
            continue;
          }
          behaviours[l][s].push_back(std::move(made));
        }
      }
    }
  }

  void EnterDefaults() {
    BindBones();
    MakeBehaviours();
    // Must be set before the loop, since Tell does nothing while it is false. The loop enters each
    // layer's `current`, which is the default state unless Play has already chosen another.
    entered = true;
    for (size_t l = 0; l < layers.size(); ++l)
      Enter(static_cast<int>(l), layers[l].current, layers[l].currentTime);
  }

  // ---- poses ----

  // Kept from frame to frame so sampling allocates nothing once the buffers are big enough.
  Pose framePose;
  // The three buffers are in use at the same time when an upper layer cross-fades: the frame's
  // pose, that layer's pose and its incoming state's pose. They cannot share storage.
  Pose layerScratch;
  Pose fadeScratch;

  // Starting from rest on each update means that a bound bone no track keys goes back to its rest
  // pose instead of keeping last frame's.
  void RestPose(Pose& pose) const {
    pose.position.resize(bones.size());
    pose.rotation.resize(bones.size());
    pose.keyed.assign(bones.size(), 0);
    for (size_t i = 0; i < bones.size(); ++i) {
      pose.position[i] = bones[i].restPosition;
      pose.rotation[i] = bones[i].restRotation;
    }
  }

  // Writes only the bones the clip has tracks for and leaves the rest of `pose` alone; a state
  // without a clip writes nothing.
  void SampleState(int layer, int state, float time, Pose& pose) {
    const AnimatorStateDef& def = StateDef(layer, state);
    const AnimationClip* clip = def.clip.Get();
    if (!clip)
      return;
    const float t = clip->LocalTime(time, def.loop);
    ClipBinding& binding = Binding(*clip);
    for (size_t k = 0; k < clip->tracks.size(); ++k) {
      const int b = binding.bones[k];
      if (b < 0)
        continue;
      const ClipTrack& track = clip->tracks[k];
      TrackSample& sample = binding.samples[k];
      if (!track.rotation.empty()) {
        // The initial range from 1 to 0 contains no time, so the first call always computes. Later
        // calls reuse the sample while `t` stays within the range HoldAt gave.
        if (!(sample.rotationFrom <= t && t <= sample.rotationTo)) {
          const KeyHold hold = HoldAt(track.rotation, t);
          Quaternion turn;
          if (hold.key >= 0) {
            turn = track.turns[hold.key];
          } else {
            Vector3 v;
            SampleKeys(track.rotation, t, clip->smooth, v);
            turn = QuaternionFromEuler(v);
          }
          // The key turns the bone within its rest orientation, so the rest rotation has to stand
          // on the left.
          sample.rotation = bones[b].restRotation * turn;
          sample.rotationFrom = hold.from;
          sample.rotationTo = hold.to;
        }
        pose.rotation[b] = sample.rotation;
        pose.keyed[b] = 1;
      }
      if (!track.position.empty()) {
        if (!(sample.positionFrom <= t && t <= sample.positionTo)) {
          const KeyHold hold = HoldAt(track.position, t);
          Vector3 v;
          if (hold.key >= 0)
            v = track.position[hold.key].value;
          else
            SampleKeys(track.position, t, clip->smooth, v);
          // Position keys are offsets: a rest height of 1 and a key of 0.1 put the bone at 1.1.
          sample.position = bones[b].restPosition + v;
          sample.positionFrom = hold.from;
          sample.positionTo = hold.to;
        }
        pose.position[b] = sample.position;
        pose.keyed[b] = 1;
      }
    }
  }

  // A weight of 0 keeps `into` and 1 gives `over`. Layers pass `keyedOnly` so that they touch only
  // their own bones. A cross-fade blends all bones and merges the marks, so a bone keyed by just
  // one of the two states still counts as keyed by the layer.
  static void Blend(Pose& into, const Pose& over, float weight, bool keyedOnly) {
    for (size_t i = 0; i < into.position.size(); ++i) {
      if (keyedOnly && !over.keyed[i])
        continue;
      into.position[i] = glm::mix(into.position[i], over.position[i], weight);
      into.rotation[i] = glm::slerp(into.rotation[i], over.rotation[i], weight);
      into.keyed[i] = into.keyed[i] || over.keyed[i];
    }
  }

  // Samples a layer over `pose`: bones its states do not key keep what `pose` holds, also while
  // a state fades in.
  void SampleLayer(int layer, Pose& pose) {
    const LayerRun& run = layers[layer];
    Pose& next = fadeScratch;
    // The copy must be taken before the current state is sampled. Otherwise bones that only the
    // outgoing state keys would show up in the incoming pose and would not fade back to what lies
    // beneath.
    if (run.next >= 0)
      next = pose;
    SampleState(layer, run.current, run.currentTime, pose);
    if (run.next >= 0) {
      SampleState(layer, run.next, run.nextTime, next);
      // A fade 0.1 seconds into 0.4 gives a weight of 0.25.
      const float w =
          run.fadeDuration > 0 ? std::clamp(run.fade / run.fadeDuration, 0.0f, 1.0f) : 1.0f;
      Blend(pose, next, w, false);
    }
  }

  // Layer 0 is sampled at full strength whatever its weight; the others are laid over it in order,
  // so later layers win.
  void WritePose() {
    Pose& pose = framePose;
    RestPose(pose);
    SampleLayer(0, pose);
    for (size_t l = 1; l < layers.size(); ++l) {
      const float weight = std::clamp(bound->layers[l].weight, 0.0f, 1.0f);
      if (weight <= 0)
        continue;
      Pose& over = layerScratch;
      // The layer starts from the pose below, but with the marks cleared so that only its own
      // tracks count. At weight 0.25, a keyed bone at height 1 below and 2 in the layer ends at
      // 1.25.
      over = pose;
      std::fill(over.keyed.begin(), over.keyed.end(), 0);
      SampleLayer(static_cast<int>(l), over);
      Blend(pose, over, weight, true);
    }
    for (size_t i = 0; i < bones.size(); ++i) {
      if (bones[i].token.expired())
        continue;
      bones[i].transform->localPosition = pose.position[i];
      bones[i].transform->localRotation = pose.rotation[i];
    }
  }

  // ---- target matching ----

  void ApplyMatch() {
    if (!match.active || layers.empty())
      return;
    const LayerRun& run = layers[0];
    if (run.current != match.state || run.serial != match.serial || match.boneToken.expired()) {
      match.active = false;
      return;
    }
    const float nt = run.currentTime / Length(StateDef(0, run.current));
    if (nt < match.start)
      return;
    // The gap is measured afresh on each update, so `k` is the share of what is left, not of the
    // whole window. With a window from 0 to 1, `last` at 0.2 and now 0.4, it is 0.2 / 0.8 = 0.25.
    // At or past the target it is 1, which closes the gap as far as the weights allow.
    const float from = std::max(match.last, match.start);
    const float k = nt >= match.target || match.target <= from
                        ? 1.0f
                        : std::clamp((nt - from) / (match.target - from), 0.0f, 1.0f);
    Transform& root = self.GetTransform();
    const float rw = std::clamp(match.weights.rotationWeight, 0.0f, 1.0f) * k;
    if (rw > 0) {
      // The world turn that takes the bone to the target rotation. Applied on the left of the
      // root's rotation, it turns the bone by the same amount.
      const Quaternion delta = match.rotation * glm::inverse(match.bone->Rotation());
      root.SetRotation(
          glm::normalize(glm::slerp(Quaternion(1, 0, 0, 0), delta, rw) * root.Rotation()));
    }
    // Measured after the root has turned, because turning the root swings the bone to another
    // place.
    const Vector3 gap = match.position - match.bone->Position();
    root.SetPosition(root.Position() + gap * match.weights.positionXYZWeight * k);
    match.last = nt;
    if (nt >= match.target)
      match.active = false;
  }
};

Animator::Animator() : impl(std::make_unique<Impl>(*this)) {}
// Defined here because destroying the unique_ptr needs the full Impl, which the header only
// declares.
Animator::~Animator() = default;

int Animator::StringToHash(const std::string& name) {
  return NameHash(name);
}

// Joins the system that calls Advance; without this the animator would not be updated.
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
    // Only a change is written, so setting the same value every frame adds nothing to the trace.
    GetEngine().GetTrace().Write("animation_variant",
                                 {{"object", Object().Path()},
                                  {"parameter", impl->Controller()->parameters[p].name},
                                  {"value", value}});
  }
  impl->SetValue(p, static_cast<float>(value));
}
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
  // A trigger is a stored 1, so setting it twice before a transition takes it still counts as
  // once.
  if (p >= 0)
    impl->SetValue(p, 1);
}
void Animator::ResetTrigger(int id) {
  const int p = impl->Parameter(id, ParameterType::Trigger);
  if (p >= 0)
    impl->SetValue(p, 0);
}
// Gives no warning and ignores the type, so code can use it to probe for a parameter.
bool Animator::HasParameter(const std::string& name) {
  const AnimatorController* c = impl->Controller();
  return c && c->FindParameter(StringToHash(name)) >= 0;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) {
  // Controller() comes first so that the layers belong to the current controller; a layer out of
  // range gives the default info.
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
  // The normalised time becomes seconds here: 0.5 in a 4 second clip starts at 2. A layer out of
  // range was already turned away above with the same warning as an unknown state.
  impl->SwitchTo(layer, index, normalizedTime * Impl::Length(c->layers[layer].states[index]));
}

// Searches the hierarchy on each call instead of using the bound bones, so it works before the
// first update and also finds objects that are not in the rig.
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
  Match& m = impl->match;
  const LayerRun& run = impl->layers[0];
  // A match still running in this same stay in the state is retargeted and keeps `last`, so it
  // goes on from the progress already made.
  const bool same = m.active && m.state == run.current && m.serial == run.serial;
  if (!same) {
    const float nt = run.currentTime / Impl::Length(impl->StateDef(0, run.current));
    // A window already over has nothing to do.
    if (nt >= targetNormalizedTime)
      return;
    m = {};
    m.active = true;
    m.state = run.current;
    m.serial = run.serial;
    // Progress counts from now even if the window opened earlier: called at 0.5 with a window from
    // 0.2 to 1, the movement spreads over 0.5 to 1.
    m.last = nt;
  }
  m.bone = t;
  m.boneToken = TokenOfTransform(*t);
  m.position = position;
  m.rotation = rotation;
  m.weights = weights;
  m.start = startNormalizedTime;
  m.target = targetNormalizedTime;
}

bool Animator::IsMatchingTarget() const {
  return impl->match.active;
}

void Animator::InterruptMatchTarget(bool completeMatch) {
  Match& m = impl->match;
  if (!m.active)
    return;
  if (completeMatch && !m.boneToken.expired()) {
    // With both ends at 0, a state time of 0 or more is at the target, so ApplyMatch uses a share
    // of 1. If the state has been left meanwhile, it drops the match without moving anything.
    m.start = 0;
    m.target = 0;  // brings the part all the way now
    impl->ApplyMatch();
  }
  m.active = false;
}

void Animator::Advance(float seconds) {
  if (!impl->Controller())
    return;
  Impl& s = *impl;
  if (!s.entered)
    s.EnterDefaults();
  for (size_t i = 0; i < s.layers.size(); ++i) {
    const int l = static_cast<int>(i);
    {
      LayerRun& run = s.layers[l];
      const float before = run.currentTime;
      // Time moves before the transitions are tested, so an exit time reached in this step takes
      // effect in the same update.
      run.currentTime += seconds * s.Speed(s.StateDef(l, run.current));
      s.FireEvents(l, run.current, before, run.currentTime);
    }
    if (s.layers[l].next >= 0) {
      LayerRun& run = s.layers[l];
      const float before = run.nextTime;
      run.nextTime += seconds * s.Speed(s.StateDef(l, run.next));
      // The fade runs in plain seconds, while the incoming state's time follows that state's
      // speed.
      run.fade += seconds;
      s.FireEvents(l, run.next, before, run.nextTime);
      // Tested before Pick, so transitions from the state just reached can already be taken in
      // this update.
      if (run.fade >= run.fadeDuration)
        s.FinishFade(l);
    }
    if (const AnimatorTransitionDef* t = s.Pick(l)) {
      s.Take(l, *t);
    } else {
      LayerRun& run = s.layers[l];
      // Marks that nothing could be taken with these values and states. A later SetValue that
      // changes a value, even from a hook on another layer, moves the version on and brings back
      // the full test.
      run.quiet = true;
      run.quietValues = s.valuesVersion;
      run.quietCurrent = run.current;
      run.quietNext = run.next;
    }
    const LayerRun& run = s.layers[l];
    // Runs after the transition, so a state entered in this update gets its enter hook and then
    // its first update hook, while one just left gets none.
    s.Update(l, run.current, run.currentTime);
    if (run.next >= 0)
      s.Update(l, run.next, run.nextTime);
  }
  // Once all layers have moved on, so the pose mixes states of the same moment. ApplyMatch must
  // follow, as it measures from the bone's new place.
  s.WritePose();
  s.ApplyMatch();
}

}  // namespace engine
