#include "engine/io/scene_files.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/json_reader.h"
#include "engine/io/object_builder.h"
#include "engine/platform/app_events.h"

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

bool SceneFiles::Open(const std::string& scenesDir, const std::string& listFile,
                      std::string& error) {
  dir = scenesDir;
  files.clear();
  const std::string path = (fs::path(scenesDir) / listFile).string();
  Json json;
  if (const Status read = ReadJsonFile(path, json); !read) {
    error = read.GetError().Text();
    return false;
  }
  if (!json.is_object() || !json.contains("scenes") || !json["scenes"].is_array() ||
      json["scenes"].empty()) {
    error = path + ": scenes: expected a non-empty array of scene file names";
    return false;
  }
  for (size_t i = 0; i < json["scenes"].size(); ++i) {
    const Json& entry = json["scenes"][i];
    if (!entry.is_string() || !Resources::IsSafePath(entry.get<std::string>())) {
      error = path + ": scenes[" + std::to_string(i) +
              "]: expected a file name under the scenes folder";
      return false;
    }
    files.push_back(entry.get<std::string>());
  }
  return true;
}

std::string SceneFiles::FileName(int index) const {
  if (index < 0 || index >= Count())
    return {};
  return fs::path(files[index]).filename().string();
}

std::string SceneFiles::FilePath(int index) const {
  if (index < 0 || index >= Count())
    return {};
  return (fs::path(dir) / files[index]).string();
}

std::string SceneFiles::Name(int index) const {
  if (index < 0 || index >= Count())
    return {};
  return fs::path(files[index]).stem().string();
}

bool SceneFiles::Build(int index, Engine& engine, Scene& scene, std::string& error) {
  const std::string path = FilePath(index);
  Json json;
  if (const Status read = ReadJsonFile(path, json); !read) {
    error = read.GetError().Text();
    return false;
  }
  return BuildScene(json, path, engine, scene, error);
}

BuildResult BuildSceneFile(const nlohmann::json& json, const std::string& path, Engine& engine,
                           Scene& scene, BuildMode mode) {
  BuildResult result;
  if (!json.is_object() || !json.contains("objects")) {
    result.error = path + ": expected {\"objects\": [...]}";
    result.problems.push_back(result.error);
    return result;
  }
  std::vector<std::string> keyProblems;
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() != "objects" && it.key() != "comment")
      keyProblems.push_back(path + ": " + it.key() + ": not a key of a scene file");
  }
  if (!keyProblems.empty() && mode == BuildMode::RefuseAtFirstFault) {
    result.error = keyProblems.front();
    result.problems = keyProblems;
    return result;
  }
  result = BuildObjects(engine, json["objects"], scene, nullptr, path, mode);
  if (!keyProblems.empty()) {
    // Refused whole, as for any other fault: what was built goes again.
    if (result.error.empty())
      DiscardScene(engine, scene);
    result.problems.insert(result.problems.begin(), keyProblems.begin(), keyProblems.end());
    result.error = result.problems.front();
    result.roots.clear();
  }
  return result;
}

bool BuildScene(const nlohmann::json& json, const std::string& path, Engine& engine, Scene& scene,
                std::string& error) {
  const BuildResult result = BuildSceneFile(json, path, engine, scene);
  error = result.error;
  return error.empty();
}

void DiscardScene(Engine& engine, Scene& scene) {
  // Parents before their children, as they were made.
  std::vector<SceneObject*> made;
  std::vector<Transform*> pending;
  for (auto it = scene.Roots().rbegin(); it != scene.Roots().rend(); ++it)
    pending.push_back(&(*it)->GetTransform());
  while (!pending.empty()) {
    Transform* t = pending.back();
    pending.pop_back();
    made.push_back(&t->Object());
    for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it)
      pending.push_back(*it);
  }
  engine.Discard(made);
}

bool LoadProjectSettings(Engine& engine, std::string& error) {
  const std::string path = (fs::path(engine.GetResources().AssetsDir()) / "project.json").string();
  Json json;
  if (const Status read = ReadJsonFile(path, json); !read) {
    error = read.GetError().Text();
    return false;
  }
  if (!json.is_object()) {
    error = path + ": not a JSON object";
    return false;
  }
  if (json.contains("layers")) {
    const Json& layers = json["layers"];
    if (!layers.is_object()) {
      error = path + ": layers: expected an object of number to name";
      return false;
    }
    for (auto it = layers.begin(); it != layers.end(); ++it) {
      int number = -1;
      try {
        number = std::stoi(it.key());
      } catch (const std::exception&) {
      }
      if (number < 0 || number > 31 || !it.value().is_string()) {
        error = path + ": layers: " + it.key() + ": expected a number from 0 to 31 with a name";
        return false;
      }
      engine.SetLayerName(number, it.value().get<std::string>());
    }
  }
  if (json.contains("appEvents")) {
    const Json& appEvents = json["appEvents"];
    if (!appEvents.is_object() ||
        (appEvents.contains("appId") && !appEvents["appId"].is_string())) {
      error = path + ": appEvents: expected {\"appId\": text}";
      return false;
    }
    engine.GetSystem<AppEventsSystem>().appId = appEvents.value("appId", "");
  }
  return true;
}

bool InstallSceneFiles(Engine& engine, const std::string& listFile) {
  std::string error;
  if (!LoadProjectSettings(engine, error)) {
    engine.GetLog().Error(error);
    return false;
  }
  auto files = std::make_unique<SceneFiles>();
  if (!files->Open((fs::path(engine.GetResources().AssetsDir()) / "scenes").string(), listFile,
                   error)) {
    engine.GetLog().Error(error);
    return false;
  }
  engine.SetSceneSource(std::move(files));
  return true;
}

}  // namespace engine
