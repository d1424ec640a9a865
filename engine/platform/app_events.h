#pragma once
// The app-events service: it stands where a phone's analytics SDK would. An activation report is
// written to the trace and the log, and appended as one line to the activations log in the data
// folder (nothing is sent anywhere). Initialising completes on the next frame, on the main thread.
// The app id is a setting of the project (assets/project.json, "appEvents": {"appId": ...}),
// never written in code.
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
  // Records one activation. A log that cannot be written is a warning; the report still counts.
  void ReportActivation();
  int ActivationCount() const { return activations; }

  // The activations log: one JSON line per report, in the data folder; empty when the run keeps
  // no data on disk.
  std::string LogPath() const;
  static constexpr const char* kLogFileName = "activations.log";

  std::string appId;  // from the project settings; empty is allowed

  void BeginFrame() override;

 private:
  void AppendToLog();

  Engine& engine;
  bool initialized = false;
  bool initializing = false;
  std::vector<std::function<void()>> pending;
  int activations = 0;
};

}  // namespace engine
