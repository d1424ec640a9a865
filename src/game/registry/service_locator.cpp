/*
 * Keeps the static registry reference on the newest instance: each creation overwrites `i`
 * unconditionally, and lookups read the three registered links through it.
 */
#include "src/game/registry/service_locator.h"

#include "engine/core/type_table.h"

engine::Ref<ServiceLocator> ServiceLocator::i;

static const engine::TypeRegistration<ServiceLocator> serviceLocatorType{
    "ServiceLocator", [](auto& t) {
      t.Field("playerController", &ServiceLocator::playerController);
      t.Field("powerController", &ServiceLocator::powerController);
      t.Field("iMoveController", &ServiceLocator::iMoveController);
    }};

void ServiceLocator::OnCreated() {
  i = this;
}
