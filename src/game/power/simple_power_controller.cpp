/*
 * Exposes the remembered power and a ChangeGoal that does nothing, so events bound to it have no
 * effect.
 */
#include "src/game/power/simple_power_controller.h"

#include "engine/core/type_table.h"

static const engine::TypeRegistration<SimplePowerController> simplePowerControllerType{
    "SimplePowerController", [](auto& t) {
      t.Field("powerType", &SimplePowerController::powerType);
      t.Operation("ChangeGoal", &SimplePowerController::ChangeGoal);
    }};
