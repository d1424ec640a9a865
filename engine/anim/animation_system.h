#pragma once
// Advances every active, enabled animator once per frame by the frame time, after the frame
// hooks, the delayed calls and the tweens (the frame's animation phase), in the order they were
// created.
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace engine {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& engine) : engine(engine) {}

  void RunAnimation(float frameSeconds) override;

  void Add(Animator& animator);
  int AnimatorCount() const;

 private:
  Engine& engine;
  std::vector<Ref<Animator>> animators;
};

}  // namespace engine
