#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace engine {

namespace {

// Made once the first scene has loaded, so a scene's first animator does not add a system while
// the engine walks its systems.
const bool startupHookAdded = [] {
  StartupHooks::Instance().Add("AnimationSystem",
                               [](Engine& engine) { engine.GetSystem<AnimationSystem>(); });
  return true;
}();

}  // namespace

void AnimationSystem::Add(Animator& animator) {
  animators.emplace_back(&animator);
}

int AnimationSystem::AnimatorCount() const {
  return static_cast<int>(std::count_if(animators.begin(), animators.end(),
                                        [](const Ref<Animator>& a) { return bool(a); }));
}

void AnimationSystem::RunAnimation(float frameSeconds) {
  // By index: an animation event may create animators, which join the end of the list.
  for (size_t i = 0; i < animators.size(); ++i) {
    Animator* animator = animators[i].Get();
    if (!animator || animator->IsBeingDestroyed() || !animator->IsActiveAndEnabled())
      continue;
    engine.CallHook(*animator, [&] { animator->Advance(frameSeconds); });
  }
  std::erase_if(animators, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine
