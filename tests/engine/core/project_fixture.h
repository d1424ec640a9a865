#pragma once
// A project of a test's own: a temporary assets folder with project.json, a build list and scene
// files, and an engine on it with the real scene loader, stepped in 1/60 s frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/io/scene_files.h"
#include "probe.h"
#include "support/temp_files.h"

namespace engine::test_support {

namespace fs = std::filesystem;

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

inline constexpr float kFrame = 1.0f / 60;

class ProjectFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::Journal().clear();
    assets = dir.Path() / "assets";
    WriteFile(assets / "project.json",
              R"({"layers": {"0": "Default", "5": "UI", "8": "Confetti"}})");
  }
  void TearDown() override {
    log.reset();
    engine.reset();
    Probe::Journal().clear();
  }

  // Adds a scene to the build list: {"objects": objects}.
  void AddScene(const std::string& fileName, const engine::Json& objects) {
    AddSceneText(fileName, engine::Json{{"objects", objects}}.dump(2));
  }
  void AddSceneText(const std::string& fileName, const std::string& text) {
    WriteFile(assets / "scenes" / fileName, text);
    if (std::find(sceneList.begin(), sceneList.end(), fileName) == sceneList.end())
      sceneList.push_back(fileName);
  }
  void WriteAsset(const std::string& relative, const std::string& text) {
    WriteFile(assets / relative, text);
  }

  // Makes the engine on the project and installs its scene files, without loading any.
  void Install() {
    WriteFile(assets / "scenes" / "list.json", engine::Json{{"scenes", sceneList}}.dump());
    EngineDef def;
    def.assetsDir = assets.string();
    def.echoLog = false;
    engine = std::make_unique<Engine>(def);
    log = std::make_unique<LogCapture>(engine->GetLog());
    ASSERT_TRUE(InstallSceneFiles(*engine));
  }
  // Installs, then loads scene `first` in a first frame.
  void Start(int first = 0) {
    Install();
    engine->LoadScene(first);
    engine->Frame(kFrame);
  }
  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i)
      engine->Frame(kFrame);
  }

  SceneObject* Find(const std::string& path) { return engine->FindObject(path); }
  template <class T>
  T* Get(const std::string& path) {
    SceneObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  bool LogHas(LogLevel level, const std::string& text) const {
    for (const auto& t : log->Texts(level)) {
      if (t.find(text) != std::string::npos)
        return true;
    }
    return false;
  }

  TempDir dir{"project"};
  fs::path assets;
  std::vector<std::string> sceneList;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<LogCapture> log;
};

// A probe's description in a scene file.
inline engine::Json ProbeJson(const std::string& label, engine::Json fields = {}) {
  engine::Json c = {{"type", "Probe"}, {"label", label}};
  if (fields.is_object())
    c.update(fields);
  return c;
}

}  // namespace engine::test_support
