#pragma once
// The app-events service: an activation report is recorded to the trace and the log. It stands
// where a phone's analytics SDK would; initialising it completes on the next frame, on the main
// thread. The app id is a setting (appId), never written in code.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class AppEventsSystem : public EngineSystem {
 public:
  explicit AppEventsSystem(Engine& engine) : engine(engine) {}

  bool IsInitialized() const { return initialized; }
  // `done` runs once, at the start of the next frame, when initialisation has finished.
  void Init(std::function<void()> done);
  void ReportActivation();
  int ActivationCount() const { return activations; }

  std::string appId;  // from the settings; empty is allowed (nothing is sent anywhere)

  void BeginFrame() override;

 private:
  Engine& engine;
  bool initialized = false;
  bool initializing = false;
  std::vector<std::function<void()>> pending;
  int activations = 0;
};

}  // namespace engine
