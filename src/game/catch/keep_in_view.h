#pragma once
// Keeps a dragged body on screen across: before each physics step it is held where the camera
// still shows it whole (its middle at least `margin` of the view's width from either side), and
// its speed outwards is stopped there. A bin dragged far to one side stops at the edge instead of
// sliding out of the picture.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"

class KeepInView : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::RigidBody> rigidBody;
  float margin = 0.12f;  // a share of the view's width: about half the body's width on screen

  void OnPhysicsStep() override;
};
