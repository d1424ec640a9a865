#pragma once
// The real stages in a test: the game's assets copied, the engine on them with the built-in
// player, one stage entered through stage progression, and its result read from the trace.
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/core/json.h"
#include "engine/input/input.h"
#include "src/core/stage_trans_manager.h"
#include "support/game_fixture.h"

namespace stage_testing {

// The stages, in the order of the build list (the game's own, read once).
inline const std::vector<std::string> kStageFiles = [] {
  std::ifstream in(std::string(STADIUM_SOURCE_ASSETS_DIR) + "/scenes/list.json");
  std::vector<std::string> files = engine::Json::parse(in).at("scenes");
  files.erase(files.begin());  // the start-up scene
  return files;
}();

// The stage number (1 is the first) of a stage file in the build list.
inline int StageNumberOf(const std::string& file) {
  const auto at = std::find(kStageFiles.begin(), kStageFiles.end(), file);
  return at == kStageFiles.end() ? -1 : static_cast<int>(at - kStageFiles.begin()) + 1;
}

class StageFixture : public testing_support::GameFixture {
 protected:
  // The engine with the built-in player (if a mode is given), past the splash into stage `n`.
  void StartAtStage(int n, std::optional<Autoplay::Mode> mode) {
    Start();
    if (mode)
      engine->AddSystem(std::make_unique<Autoplay>(*engine, *mode));
    // The splash loads stage 1 when it ends; go on from there.
    while (Events("scene_loaded").size() < 2)
      engine->Frame(1.0f / 60);
    if (n != 1) {
      StageTransManager::i().CurrentStageNum(n);
      StageTransManager::i().ReLoadStage(*engine);
      Frames(1);
    }
  }

  // A press at `at`, `seconds` after the stage loaded, held for `hold` seconds.
  void PressAt(double seconds, const engine::Vector2& at, double hold) {
    const double loaded = Events("scene_loaded").back()["t"];
    auto& input = engine->GetSystem<engine::InputSystem>();
    engine::InputEvent down;
    down.kind = engine::InputEvent::Kind::Down;
    down.position = at;
    down.time = loaded + seconds;
    engine::InputEvent up = down;
    up.kind = engine::InputEvent::Kind::Up;
    up.time = down.time + hold;
    input.Push(down);
    input.Push(up);
  }

  // A quick tap (down, and up a frame later) at `at`, `seconds` after the stage loaded.
  void TapAt(double seconds, const engine::Vector2& at) { PressAt(seconds, at, 1.0 / 60); }

  // Frames until a stage result is written or `seconds` of game time pass; the first result's
  // text, or "" for none.
  std::string RunToResult(double seconds) {
    const double end = engine->GetClock().PreciseTime() + seconds;
    while (engine->GetClock().PreciseTime() < end) {
      engine->Frame(1.0f / 60);
      const auto results = Events("stage_result");
      if (!results.empty())
        return results.front()["result"];
    }
    return "";
  }
};

}  // namespace stage_testing
