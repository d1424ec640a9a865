/*
 * Collects the figure's rigid bodies once and later switches them and the animator in opposite
 * senses, so that either physics or the animation moves the figure.
 */
#include "src/game/runner/ragdoll_controller.h"

#include "engine/core/type_table.h"
#include "src/game/kick/utils.h"

static const engine::TypeRegistration<RagdollController> ragdollControllerType{
    "RagdollController",
    [](auto& t) { t.Field("ragdollObject", &RagdollController::ragdollObject); }};

void RagdollController::OnFirstFrame() {
  animator = Object().GetComponent<engine::Animator>();
  ragdollRigidbodies.clear();
  for (engine::RigidBody* body : Object().GetComponentsInChildren<engine::RigidBody>()) {
    // A body that is inactive now stays out of the list, as activating it later does not collect
    // it.
    if (body->Object().ActiveInHierarchy())
      ragdollRigidbodies.emplace_back(body);
  }
}

void RagdollController::SetRagdoll(bool isEnabled) {
  for (const auto& body : ragdollRigidbodies) {
    Required(ragdollObject, "RagdollController", "ragdollObject").SetActive(true);
    // Ragdoll on means isKinematic off, which lets forces and gravity move the body.
    if (engine::RigidBody* b = body.Get())
      b->isKinematic = !isEnabled;
    Required(animator, "RagdollController", "animator").SetEnabled(!isEnabled);
  }
}
