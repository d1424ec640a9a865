#pragma once
// `--watch` (a development run): when a file of the running stage changes (its scene, a template
// or a settings record the run has loaded), the stage loads again where it is, within half a
// second. The changed assets are read first; an edit that is refused, there or when the scene is
// built, leaves the running stage as it was, its old assets kept, and shows the error at the top
// of the screen and in the log until a good edit replaces it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/file_watch.h"

class StageWatch : public engine::EngineSystem {
 public:
  StageWatch(engine::Engine& engine, engine::FileWatch::Method method);
  ~StageWatch() override;
  // After the run's own checks, so a reload is asked for once the frame is over.
  int Order() const override { return 900; }
  void EndFrame() override;

  bool UsesNotification() const { return watch.UsesNotification(); }
  // Seconds of quiet after a change before the stage reloads: an editor's save is a few writes.
  static constexpr double kQuietSeconds = 0.1;

 private:
  void Reload(const std::vector<std::string>& files);
  // `logged`: the engine has logged the error already (a scene it refused to build).
  void Refused(const std::string& error, bool logged);
  void ShowError(const std::string& error);

  engine::Engine& engine;
  engine::FileWatch watch;
  std::vector<std::string> pending;  // changed files not acted on yet
  double lastChange = 0;             // steady-clock seconds
  bool awaitingLoad = false;         // a reload asked for, carried out at the next frame's start
  int wantedStage = -1;
  std::vector<engine::Resources::Detached> oldAssets;  // until the new scene is in
  engine::Ref<engine::SceneObject> overlay;
};
