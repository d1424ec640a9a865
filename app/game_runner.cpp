#include "app/game_runner.h"

#include <cstdio>
#include <iostream>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/io/scene_files.h"
#include "src/core/stage_trans_manager.h"

namespace {

constexpr double kDefaultHeadlessSeconds = 60;

int ListStages(engine::Engine& engine) {
  engine::SceneSource* source = engine.GetSceneSource();
  for (int i = 0; i < source->Count(); ++i) {
    std::printf("%d  %s%s\n", i, source->FileName(i).c_str(), i == 0 ? "  (start-up)" : "");
  }
  return 0;
}

}  // namespace

int RunGame(const RunOptions& options) {
  engine::EngineDef def;
  def.assetsDir = options.assetsDir;
  def.dataDir = options.dataDir;
  def.seed = options.seed;
  def.development = options.development;
  def.headless = options.headless;
  def.echoLog = options.tracePath != "-";
  engine::Engine engine(def);

  if (!options.tracePath.empty() && !engine.GetTrace().Open(options.tracePath)) {
    std::cerr << "stadium: cannot write the trace to " << options.tracePath << "\n";
    return 2;
  }
  if (!engine::InstallSceneFiles(engine)) {
    std::cerr << "stadium: the game's scenes cannot be read (see the log above)\n";
    return 1;
  }
  if (options.listStages)
    return ListStages(engine);

  auto& input = engine.GetSystem<engine::InputSystem>();
  if (!options.inputPath.empty()) {
    std::vector<engine::InputEvent> events;
    std::string error;
    if (!engine::ReadInputScript(options.inputPath, engine.ScreenWidth(), engine.ScreenHeight(),
                                 events, error)) {
      std::cerr << "stadium: " << error << "\n";
      return 2;
    }
    for (const auto& e : events)
      input.Push(e);
  }

  int results = 0;
  engine.GetTrace().AddListener([&](const std::string& ev, const auto&) {
    if (ev == "stage_result")
      ++results;
  });

  engine.LoadScene(0);
  const double limit = options.seconds.value_or(options.stages ? 1e9 : kDefaultHeadlessSeconds);
  bool startStageSet = false;
  std::string reason;
  while (reason.empty()) {
    engine.Frame(1.0f / 60);
    if (!startStageSet) {
      // The interface root sets progression up on its first frame; a start stage other than 1
      // goes through the same clamped setter the debug screen uses.
      startStageSet = true;
      if (options.stage != 1) {
        StageTransManager::i().CurrentStageNum(options.stage);
        if (engine.IsLoadPending())
          StageTransManager::i().ReLoadStage();
      }
    }
    if (engine.QuitRequested()) {
      reason = engine.QuitReason();
    } else if (options.stages && results >= *options.stages) {
      reason = "stages";
    } else if (engine.GetClock().PreciseTime() + 1e-9 >= limit) {
      reason = "seconds";
    }
  }
  engine.GetTrace().Write("exit", {{"reason", reason}});
  engine.GetTrace().Flush();
  return 0;
}
