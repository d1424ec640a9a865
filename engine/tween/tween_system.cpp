#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_state.h"

namespace engine {

namespace {

// Made once the first scene has loaded, outside any system's pass: a first tween made from a
// system's callback (a watch opening a screen) then does not add a system mid-iteration.
const bool startupHookAdded = [] {
  StartupHooks::Instance().Add("TweenSystem",
                               [](Engine& engine) { engine.GetSystem<TweenSystem>(); });
  return true;
}();

bool Targets(TweenState& state, const void* key) {
  return state.targetKey == key && state.IsActive();
}

// The tweens on `key` at and below `state` (the items of sequences, at any depth).
void Collect(const std::shared_ptr<TweenState>& state, const void* key,
             std::vector<std::shared_ptr<TweenState>>& out) {
  if (Targets(*state, key))
    out.push_back(state);
  state->ForEachChild([&](const std::shared_ptr<TweenState>& child) { Collect(child, key, out); });
}

Engine* EngineOf(const Destroyable& target) {
  if (const auto* component = dynamic_cast<const Component*>(&target)) {
    return &component->GetEngine();
  }
  if (const auto* object = dynamic_cast<const SceneObject*>(&target))
    return &object->GetEngine();
  return Engine::Current();
}

}  // namespace

TweenSystem::~TweenSystem() {
  // Handles may outlive the engine: they then read as ended and reach nothing.
  for (const auto& state : tweens)
    state->Detach();
}

void TweenSystem::Add(std::shared_ptr<TweenState> state) {
  tweens.push_back(std::move(state));
}

void TweenSystem::RunTweens(float frameSeconds) {
  const long long frame = engine.GetClock().FrameCount();
  // By index, holding each state: callbacks may create tweens (they join this pass, by 0 s) and
  // kill any tween, itself included.
  for (size_t i = 0; i < tweens.size(); ++i) {
    const std::shared_ptr<TweenState> state = tweens[i];
    if (!state->IsActive() || state->nested || state->paused)
      continue;
    state->Advance(state->createdFrame == frame ? 0.0 : frameSeconds);
  }
  // Ended tweens leave, and let go of their closures; tweens placed in a sequence leave to it.
  std::erase_if(tweens, [](const std::shared_ptr<TweenState>& state) {
    if (state->nested)
      return true;
    if (state->IsActive() && state->Alive())
      return false;
    state->Kill(false);
    state->Release();
    return true;
  });
}

int TweenSystem::KillTweensOf(const void* targetKey, bool complete) {
  if (!targetKey)
    return 0;
  std::vector<std::shared_ptr<TweenState>> found;
  for (size_t i = 0; i < tweens.size(); ++i) {
    const std::shared_ptr<TweenState> state = tweens[i];
    if (!state->nested)
      Collect(state, targetKey, found);
  }
  for (const auto& state : found)
    state->Kill(complete);
  return static_cast<int>(found.size());
}

void TweenSystem::KillAll(bool complete) {
  // A copy: completion callbacks may create tweens, which are left running.
  const std::vector<std::shared_ptr<TweenState>> all = tweens;
  for (const auto& state : all) {
    if (!state->nested)
      state->Kill(complete);
  }
}

int TweenSystem::ActiveCount() const {
  return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), [](const auto& state) {
    return !state->nested && state->IsActive() && state->Alive();
  }));
}

int KillTweensOf(Engine& engine, const Destroyable& target, bool complete) {
  TweenSystem* system = engine.FindSystem<TweenSystem>();
  return system ? system->KillTweensOf(&target, complete) : 0;
}

int KillTweensOf(const Destroyable& target, bool complete) {
  Engine* engine = EngineOf(target);
  return engine ? KillTweensOf(*engine, target, complete) : 0;
}

int KillTweensOf(const Transform& target, bool complete) {
  TweenSystem* system = target.Object().GetEngine().FindSystem<TweenSystem>();
  return system ? system->KillTweensOf(&target, complete) : 0;
}

}  // namespace engine
