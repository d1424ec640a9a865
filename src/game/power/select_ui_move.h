#pragma once
// The power gauge's marker: it slides along its own up axis by `move` every physics step, turns
// back at each end of the gauge (colliders tagged "ChangeUI"), and stops when the player taps.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class SelectUIMove : public engine::Component {
 public:
  bool moveToUp = true;  // the direction now; scene data gives the first one
  float move = 0;        // distance per physics step, in the moved object's parent's units
  bool isStop = false;   // stopped: the power under the marker stays
  engine::Ref<engine::Transform> moveRectTransform;  // the object that slides

  void StopBar() { isStop = true; }
  void ReMove() { isStop = false; }

  void OnPhysicsStep() override;
  void OnTriggerEntered(engine::Collider& other) override;
};
