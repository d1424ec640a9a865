#pragma once
// A whole game in a test: the real assets copied to a temporary folder (so a test may change or
// add files), an engine on them with the real scene loader, frames stepped at 1/60 s, and the
// trace kept for reading back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/io/scene_files.h"
#include "src/core/save_data.h"
#include "src/core/singletons.h"
#include "src/core/stage_trans_manager.h"
#include "src/core/variables.h"
#include "support/temp_files.h"

namespace testing_support {

namespace fs = std::filesystem;

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSingletons();
    root = MakeTempDir("game");
    assets = root / "assets";
    fs::copy(STADIUM_SOURCE_ASSETS_DIR, assets, fs::copy_options::recursive);
  }
  void TearDown() override {
    engine.reset();
    ResetSingletons();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // A list of the start-up scene and `stages` copies of the plain stage.
  void UseStages(int stages) {
    engine::Json list = {{"scenes", {"00_startup.json"}}};
    const std::string stage = ReadFile(assets / "scenes" / "01_stage.json");
    for (int i = 1; i <= stages; ++i) {
      const std::string name =
          (i < 10 ? "0" : "") + std::to_string(i) + "_stage" + std::to_string(i) + ".json";
      WriteFile(assets / "scenes" / name, stage);
      list["scenes"].push_back(name);
    }
    WriteFile(assets / "scenes" / "list.json", list.dump());
  }

  // Changes one field of a component in a scene file: the first component of `type` found.
  void SetSceneField(const std::string& sceneFile, const std::string& type,
                     const std::string& field, const engine::Json& value) {
    const fs::path path = assets / "scenes" / sceneFile;
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(ReadFile(path));
    std::function<bool(nlohmann::ordered_json&)> visit = [&](nlohmann::ordered_json& o) {
      if (o.contains("components")) {
        for (auto& c : o["components"]) {
          if (c["type"] == type) {
            c[field] = value;
            return true;
          }
        }
      }
      if (o.contains("children")) {
        for (auto& child : o["children"]) {
          if (visit(child))
            return true;
        }
      }
      return false;
    };
    bool found = false;
    for (auto& o : scene["objects"])
      found = found || visit(o);
    ASSERT_TRUE(found) << type << " not in " << sceneFile;
    WriteFile(path, scene.dump(2));
  }

  // Makes the engine on the (possibly edited) assets and loads the start-up scene.
  void Start(engine::EngineDef def = {}) {
    def.assetsDir = assets.string();
    def.echoLog = false;
    engine = std::make_unique<engine::Engine>(def);
    engine->GetTrace().KeepLines(true);
    ASSERT_TRUE(engine::InstallSceneFiles(*engine));
    engine->LoadScene(0);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine->Frame(1.0f / 60);
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
  // Frames until the game time reaches `t`.
  void Until(double t) {
    while (engine->GetClock().PreciseTime() + 1e-9 < t)
      engine->Frame(1.0f / 60);
  }

  std::vector<engine::Json> Events(const std::string& ev) const {
    std::vector<engine::Json> out;
    for (const auto& line : engine->GetTrace().Lines()) {
      auto j = engine::Json::parse(line);
      if (j["ev"] == ev)
        out.push_back(j);
    }
    return out;
  }
  std::vector<std::string> LogTexts(const std::string& level) const {
    std::vector<std::string> out;
    for (const auto& e : Events("log")) {
      if (e["level"] == level)
        out.push_back(e["text"]);
    }
    return out;
  }
  double LastTime(const std::string& ev) const {
    auto e = Events(ev);
    return e.empty() ? -1 : e.back()["t"].get<double>();
  }

  fs::path root;
  fs::path assets;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support
