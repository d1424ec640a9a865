/*
 * Reports a zone's power to the stage's power controller, found through the service locator, when
 * the gauge marker enters.
 */
#include "src/game/power/change_power.h"

#include "engine/core/type_table.h"
#include "engine/physics/collider.h"
#include "src/game/kick/utils.h"
#include "src/game/registry/service_locator.h"

static const engine::TypeRegistration<ChangePower> changePowerType{
    "ChangePower", [](auto& t) { t.Field("powertype", &ChangePower::powertype); }};

void ChangePower::OnTriggerEntered(engine::Collider& other) {
  // Other colliders are ignored before the registry is looked up.
  if (!other.CompareTag("SelectUI"))
    return;
  ServiceLocator& registry = Required(ServiceLocator::i, "ServiceLocator", "i");
  Required(registry.powerController, "ServiceLocator", "powerController").SetPowerType(powertype);
}
