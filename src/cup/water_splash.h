#pragma once
// Marks where the cup-level ball goes into the water: on the ball entering this object's trigger
// (laid over the water's surface), the splash effect is moved under the ball, at its own height,
// and shown, which plays its bursts there.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class WaterSplash : public engine::Component {
 public:
  engine::Ref<engine::Transform> effectTransform;  // a HitEffect standing at the water's height

  void OnCreated() override;
  void OnTriggerEntered(engine::Collider& other) override;
};
