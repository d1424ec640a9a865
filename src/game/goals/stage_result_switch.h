#pragma once
// Once a stage's result is in, switches off what could still tell a different story: the goals
// after a fail (a later ball dropping into the bucket must not cheer under the failed screen),
// the fail zones after a clear. Checked before each physics step, so nothing switched off here
// reports a touch after the step that decided the stage.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class StageResultSwitch : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> offWhenFailed;   // made inactive on a fail
  std::vector<engine::Ref<engine::SceneObject>> offWhenCleared;  // made inactive on a clear

  void OnPhysicsStep() override;

 private:
  bool decided = false;  // the first result is the one that counts
};
