// The system registry: engine parts that take part in the frame's phases, and the reporting of
// a hook's fault.
#include "engine/core/engine.h"

#include <algorithm>

namespace engine {

std::vector<EngineSystem*> Engine::SystemsSnapshot() const {
  // A hook may make a system on first use (GetSystem), which reorders the list: walk a copy.
  std::vector<EngineSystem*> out;
  out.reserve(systems.size());
  for (const auto& s : systems)
    out.push_back(s.get());
  return out;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  systems.push_back(std::move(system));
  std::stable_sort(systems.begin(), systems.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void Engine::ReportException(const Component& component, const std::string& what) {
  log.Error(component.TypeName() + " on " + component.Object().Path() + ": " + what);
}

}  // namespace engine
