/*
 * Turns the selected power into the kick the bounce will use. Selecting and applying are separate
 * steps: SetPowerType only stores the value, and the bounce keeps its former controller until
 * ChangeGoal runs.
 */
#include "src/game/power/power_controller.h"

#include "engine/core/type_table.h"
#include "src/game/kick/utils.h"

static const engine::TypeRegistration<PowerController> powerControllerType{
    "PowerController", [](auto& t) {
      t.Field("bounce", &PowerController::bounce);
      t.Field("strongKickController", &PowerController::strongKickController);
      t.Field("littleStrongKickController", &PowerController::littleStrongKickController);
      t.Field("normalKickController", &PowerController::normalKickController);
      t.Field("littleWeekKickController", &PowerController::littleWeekKickController);
      t.Field("weekKickController", &PowerController::weekKickController);
      t.Field("powertype", &PowerController::powertype);
      t.Operation("ChangeGoal", &PowerController::ChangeGoal);
    }};

void PowerController::ChangeGoal() {
  // Fetched before the switch, so the bounce is asked for even when the power picks no kick.
  Bounce& target = Required(bounce, "PowerController", "bounce");
  // For example, a stored LITTLESTRONG (1) gives the bounce littleStrongKickController; a new
  // power needs its own case, or it falls to default and changes nothing.
  switch (powertype) {
    case PowerType::Type::STRONG:
      target.kickController = strongKickController;
      break;
    case PowerType::Type::LITTLESTRONG:
      target.kickController = littleStrongKickController;
      break;
    case PowerType::Type::NORMAL:
      target.kickController = normalKickController;
      break;
    case PowerType::Type::LITTLEWEEK:
      target.kickController = littleWeekKickController;
      break;
    case PowerType::Type::WEEK:
      target.kickController = weekKickController;
      break;
    default:
      break;  // DESIGNER picks no kick
  }
}
