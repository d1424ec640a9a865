#pragma once
// The cup-level ball: it spins from its first frame, reports to every cup trigger it is inside,
// loses half its speed whenever it starts touching a cup, and carries the trail the shot effects
// light and put out.
#include "engine/core/ref.h"
#include "engine/render/trail_renderer.h"
#include "src/cup/ball_base.h"

class Ball_0 : public BallBase {
 public:
  engine::Vector3 defaultTorque{0, 0, 0};  // newton-metres, applied once on the first frame
  engine::Ref<engine::TrailRenderer> _trailRenderer;

  engine::TrailRenderer* trailRenderer() const { return _trailRenderer.Get(); }

  void Shot(const ShotData& shotData) override;
  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnTriggerEntered(engine::Collider& other) override { OnTriggerStaying(other); }
  void OnTriggerStaying(engine::Collider& other) override;
  void OnContactBegan(const engine::Contact& contact) override;

 private:
  // Set by a throw until the next physics step: a throw in the same contact report as the touch
  // that would halve the speed comes after the halving, whichever side hears the report first.
  bool shotThisStep = false;
};
