/*
 * Registers the power component by name, with no fields.
 */
#include "src/game/power/power_type.h"

#include "engine/core/type_table.h"

static const engine::TypeRegistration<PowerType> powerTypeType{"PowerType", [](auto&) {}};
