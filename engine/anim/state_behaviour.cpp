/*
 * Maps registered type names to functions that each create a new behaviour.
 */
#include "engine/anim/state_behaviour.h"

namespace engine {

StateBehaviourTypes& StateBehaviourTypes::Instance() {
  // Built on first use, so registrations during static initialisation find it ready.
  static StateBehaviourTypes types;
  return types;
}

void StateBehaviourTypes::Add(const std::string& name,
                              std::function<std::unique_ptr<StateBehaviour>()> make) {
  // Registering a name again replaces its maker.
  makers[name] = std::move(make);
}

std::unique_ptr<StateBehaviour> StateBehaviourTypes::Make(const std::string& name) const {
  const auto it = makers.find(name);
  if (it == makers.end())
    return nullptr;
  return it->second();
}

}  // namespace engine
