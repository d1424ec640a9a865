/*
 * Checks the screen state every frame until it is Clear, then disables the movers, skipping unset
 * references.
 */
#include "src/game/goals/hold_on_clear.h"

#include "engine/core/type_table.h"
#include "src/core/variables.h"

static const engine::TypeRegistration<HoldOnClear> holdOnClear{
    "HoldOnClear", [](auto& t) { t.Field("movers", &HoldOnClear::movers); }};

void HoldOnClear::OnFrame() {
  if (Variables::screenState != ScreenState::Clear)
    return;
  for (const auto& mover : movers) {
    if (mover)
      mover->SetEnabled(false);
  }
  // Disabling itself ends the check, so the movers are stopped once.
  SetEnabled(false);
}
