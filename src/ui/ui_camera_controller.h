#pragma once
// The interface camera: it alone draws the "Confetti" layer, and it shows, hides and plays the
// two confetti emitters of the clear screen.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine

class UICameraController : public engine::Component {
 public:
  static inline engine::Ref<UICameraController> i;  // the last one made; empty once it is gone

  engine::Ref<engine::ParticleSystem> confettiL;
  engine::Ref<engine::ParticleSystem> confettiR;
  engine::Ref<engine::Camera> cam;

  void OnCreated() override { i = this; }
  void OnFirstFrame() override;

  void ShowConfetti(bool show);
  void PlayConfetti();
};
