/*
 * Polls the shared screen state before physics steps until it reads Clear or Failed, then
 * deactivates the objects of the matching list once.
 */
#include "src/game/goals/stage_result_switch.h"

#include "engine/core/type_table.h"
#include "src/core/variables.h"

static const engine::TypeRegistration<StageResultSwitch> stageResultSwitch{
    "StageResultSwitch", [](auto& t) {
      t.Field("offWhenFailed", &StageResultSwitch::offWhenFailed);
      t.Field("offWhenCleared", &StageResultSwitch::offWhenCleared);
    }};

void StageResultSwitch::OnPhysicsStep() {
  if (decided)
    return;
  const ScreenState now = Variables::screenState;
  if (now != ScreenState::Clear && now != ScreenState::Failed)
    return;
  // From here on a later change of the state cannot switch off the other list as well.
  decided = true;
  for (const auto& object : now == ScreenState::Failed ? offWhenFailed : offWhenCleared) {
    if (engine::SceneObject* o = object.Get())
      o->SetActive(false);
  }
}
