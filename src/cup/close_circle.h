#pragma once
// The timing circle: it shrinks from its start size to its end size over exactly the time the
// ball needs to fall to the current cup, advancing in the physics steps. The model circle moves,
// shows, hides and colours with it.
#include "engine/core/ref.h"
#include "src/cup/animation_state.h"
#include "src/cup/circle_base.h"

class ModelCircle;

class CloseCircle : public CircleBase {
 public:
  engine::Ref<ModelCircle> modelCircle;  // may be absent

  // Places and starts the circle and its model circle; `doesLoop` is not read.
  void InitLineRenderer(const engine::Vector3& position, float duration, bool doesLoop,
                        const engine::Quaternion& rotation);
  void ChangeState(AnimationState animationState);
  AnimationState animationState() const { return _animationState; }
  bool IsAnimationing() const { return isAnimationing; }

  void ChangeColor(const engine::Color& color) override;
  void FadeOut(float duration, std::function<void()> onFadeEnd = {}) override;
  void Disable() override;

  void OnPhysicsStep() override;

 private:
  AnimationState _animationState = AnimationState::Idle;
  bool isAnimationing = false;
};
