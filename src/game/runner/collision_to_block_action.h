#pragma once
// On the runner: touching an obstacle (tagged "Block") fails the run at once, lets the loose
// bodies of the obstacle fall, knocks the runner back and, after a wait, throws the figure into
// its ragdoll and shows the failed screen.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigid_body.h"
#include "src/game/runner/level14_move_controller.h"
#include "src/game/runner/ragdoll_controller.h"

class CollisionToBlockAction : public engine::Component {
 public:
  std::vector<engine::Ref<engine::RigidBody>> isKinematicOffRigidBody;  // gravity on at the hit
  engine::Ref<RagdollController> ragdollController;
  engine::Ref<Level14MoveController> level14MoveController;
  float waitRagdoll = 0;                     // seconds from the hit to the ragdoll
  engine::Ref<engine::RigidBody> rigidbody;  // knocked back
  float addFailedPowerX = 0;
  float addFailedPowerY = 0;

  // Scheduled by the hit: the ragdoll and the failed screen, unless the stage has ended.
  void OnRagdoll();

  void OnContactBegan(const engine::Contact& contact) override;
  void OnTriggerEntered(engine::Collider& other) override;

 private:
  void HitBlock();
};
