/*
 * Gives the animator a match request on every update of the state: the weights are fixed on entry,
 * while the target position is read anew each time.
 */
#include "src/game/runner/jump.h"

#include "engine/core/scene_object.h"
#include "src/game/kick/utils.h"

static const engine::StateBehaviourRegistration<Jump> jumpType{
    "Jump", [](auto& t) {
      t.Field("targetBodyPart", &Jump::targetBodyPart);
      t.Field("start", &Jump::start);
      t.Field("end", &Jump::end);
      t.Field("matchTarget", &Jump::matchTarget);
      t.Field("matchRotation", &Jump::matchRotation);
      t.Field("positionWeight", &Jump::positionWeight);
      t.Field("rotationWeight", &Jump::rotationWeight);
    }};

void Jump::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) {
  // Weights changed while the state plays count only from the next entry.
  weightMask = {positionWeight, rotationWeight};
}

void Jump::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&) {
  // Read on every update so that a moving target is followed.
  matchPosition = Required(matchTarget, "Jump", "matchTarget").GetTransform().Position();
  animator.MatchTarget(targetBodyPart, matchPosition, matchRotation, weightMask, start, end);
}
