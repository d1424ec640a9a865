#pragma once
// Switches a figure between its animation and ragdoll physics: with the ragdoll on, every body of
// the figure is left to the physics world and the animator stops writing the bones.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigid_body.h"

class RagdollController : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> ragdollObject;  // the ragdoll's body; scene data
  engine::Ref<engine::Animator> animator;          // own object's, taken on the first frame
  // Own object's and its active descendants', in hierarchy order; taken on the first frame.
  std::vector<engine::Ref<engine::RigidBody>> ragdollRigidbodies;

  void SetRagdoll(bool isEnabled);

  void OnFirstFrame() override;
};
