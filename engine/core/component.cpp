/*
 * Forwards a component's requests to its object's engine, so all but TypeName need the component
 * attached to an object.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"

namespace engine {

Log& Component::GetLog() const {
  return GetEngine().GetLog();
}

std::string Component::TypeName() const {
  if (type)
    return type->name;
  // An unregistered type falls back to a name the C++ standard leaves to the implementation.
  return typeid(*this).name();
}

void Component::SetEnabled(bool value) {
  if (enabled == value)
    return;
  enabled = value;
  GetEngine().ActivationChanged(*object);
}

void Component::Invoke(const std::string& operation, float seconds) {
  GetEngine().GetDelayedCalls().Add(*this, operation, seconds);
}

void Component::CancelInvoke() {
  GetEngine().GetDelayedCalls().Cancel(*this);
}

}  // namespace engine
