#include "engine/platform/app_events.h"

namespace engine {

void AppEventsSystem::Init(std::function<void()> done) {
  initializing = true;
  if (done)
    pending.push_back(std::move(done));
}

void AppEventsSystem::BeginFrame() {
  if (!initializing)
    return;
  initializing = false;
  initialized = true;
  // A callback may ask for more; those wait for the next frame.
  auto callbacks = std::move(pending);
  pending.clear();
  for (auto& callback : callbacks)
    callback();
}

void AppEventsSystem::ReportActivation() {
  ++activations;
  engine.GetTrace().Write("app_activation");
  engine.GetLog().Info("app activation reported");
}

}  // namespace engine
