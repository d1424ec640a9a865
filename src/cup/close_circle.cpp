/*
 * Drives a circle's scale from the physics clock and passes its visible changes on to an optional
 * model circle. InitLineRenderer places, resets and shows the circle but does not set it moving;
 * ChangeState(Animation) must follow, after which OnPhysicsStep advances the time. Going to Idle
 * stops the steps and hides both circles unless a fade is running.
 */
#include "src/cup/close_circle.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "src/cup/model_circle.h"

void CloseCircle::InitLineRenderer(const engine::Vector3& position, float duration,
                                   bool /*doesLoop*/, const engine::Quaternion& rotation) {
  // The sign is dropped, so a negative time to the cup still gives a forward cycle.
  m_duration = std::fabs(duration);
  engine::Transform& t = GetTransform();
  t.SetPosition(position + positionOffset);
  t.SetRotation(rotation * t.Rotation());
  Init();
  Object().SetActive(true);
  if (ModelCircle* model = modelCircle.Get())
    model->InitLineRenderer(position, rotation);
}

void CloseCircle::ChangeState(AnimationState state) {
  _animationState = state;
  if (state == AnimationState::Animation) {
    isAnimationing = true;
  } else if (state == AnimationState::Idle) {
    isAnimationing = false;
    if (!isFading)
      Disable();
  }
}

void CloseCircle::ChangeColor(const engine::Color& color) {
  if (ModelCircle* model = modelCircle.Get())
    model->ChangeColor(color);
  CircleBase::ChangeColor(color);
}

// Only the model circle fades over the duration; this line circle is hidden at once.
void CloseCircle::FadeOut(float duration, std::function<void()> /*onFadeEnd*/) {
  if (ModelCircle* model = modelCircle.Get())
    model->FadeOut(duration);
  Object().SetActive(false);
}

void CloseCircle::Disable() {
  if (ModelCircle* model = modelCircle.Get())
    model->Disable();
  CircleBase::Disable();
}

void CloseCircle::OnPhysicsStep() {
  if (!isAnimationing)
    return;
  m_elapedTime += GetEngine().GetClock().PhysicsStep();
  // When a cycle ends with doesDisable set, this reaches the Disable override, so the model circle
  // is hidden too.
  SetScale();
}

static const engine::TypeRegistration<CloseCircle> closeCircle{"CloseCircle", [](auto& t) {
                                                                 t.template Base<CircleBase>();
                                                                 t.Field("modelCircle",
                                                                         &CloseCircle::modelCircle);
                                                               }};
