#pragma once
// On the runner's jump animation state: keeps a body part on a target while the state plays, by
// the animator's target matching within a window of the state's normalised time.
#include "engine/anim/animator.h"
#include "engine/anim/body_part.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class Jump : public engine::StateBehaviour {
 public:
  engine::BodyPart targetBodyPart = engine::BodyPart::Root;
  float start = 0;  // the matching window, in normalised time of the state
  float end = 1;
  engine::Ref<engine::SceneObject> matchTarget;
  engine::Vector3 matchPosition{0, 0, 0};  // the target's position, refreshed every update
  engine::Quaternion matchRotation{1, 0, 0, 0};
  engine::Vector3 positionWeight{1, 1, 1};
  float rotationWeight = 0;
  engine::MatchTargetWeightMask weightMask;  // built on entering the state

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};
