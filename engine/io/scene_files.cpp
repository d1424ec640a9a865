/*
 * Supplies the engine with scenes from a list of JSON files and loads the project's settings.
 * InstallSceneFiles applies the settings, opens the list and only then hands the SceneFiles to the
 * engine. Build turns an index into a path, reads the file, and parses it only when the path or
 * text differs from the last one. The document then goes through BuildScene and BuildSceneFile to
 * BuildObjects, and DiscardScene takes the objects away again when stray keys spoil an otherwise
 * good build. Errors travel back as results; InstallSceneFiles is where they are logged.
 */
#include "engine/io/scene_files.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/json_reader.h"
#include "engine/io/object_builder.h"
#include "engine/platform/app_events.h"

namespace engine {

namespace fs = std::filesystem;
// The document kept between builds; `path` and `text` decide whether `json` can be used again.
struct SceneFiles::Parsed {
  std::string path;
  std::string text;
  Json json;
};

SceneFiles::SceneFiles() = default;
// Defined here, where Parsed is a complete type, since destroying `last` needs it.
SceneFiles::~SceneFiles() = default;

Status SceneFiles::Open(const std::string& scenesDir, const std::string& listFile) {
  dir = scenesDir;
  // Cleared before anything can fail, so a failed Open leaves no names from an earlier list.
  files.clear();
  const std::string path = (fs::path(scenesDir) / listFile).string();
  Json json;
  if (Status read = ReadJsonFile(path, json); !read)
    return read;
  if (!json.is_object() || !json.contains("scenes") || !json["scenes"].is_array() ||
      json["scenes"].empty()) {
    return Error{
        .file = path, .place = "scenes", .what = "expected a non-empty array of scene file names"};
  }
  for (size_t i = 0; i < json["scenes"].size(); ++i) {
    const Json& entry = json["scenes"][i];
    if (!entry.is_string() || !Resources::IsSafePath(entry.get<std::string>())) {
      // One bad entry refuses the whole list: if the third is bad, the two already taken are
      // dropped too.
      files.clear();
      return Error{.file = path,
                   .place = "scenes[" + std::to_string(i) + "]",
                   .what = "expected a file name under the scenes folder"};
    }
    files.push_back(entry.get<std::string>());
  }
  return {};
}

// For an entry "forest/one.json" this gives "one.json", Name gives "one", and FilePath puts the
// scenes folder before the entire entry. All three give an empty string for an index out of range.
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

Status SceneFiles::Build(int index, Engine& engine, Scene& scene) {
  const std::string path = FilePath(index);
  Result<std::string> text = ReadRegularFile(path);
  if (!text)
    return text.GetError();
  // A stage played again (a retry, a restart) is built from the document parsed the last time,
  // while its file reads the same: reading it costs little, parsing it most of the load.
  if (!last || last->path != path || last->text != *text) {
    // The old document goes before the new one is parsed, so the two are not held together. If
    // parsing then fails, `last` stays null and the next Build parses afresh.
    if (last)
      FreeDocument(last->json);
    last.reset();
    auto parsed = std::make_unique<Parsed>(Parsed{path, std::move(*text), {}});
    if (Status read = ParseJson(parsed->text, {path}, parsed->json); !read)
      return read;
    // Kept only once parsed without error, so `last` holds a complete document whenever the build
    // below is reached.
    last = std::move(parsed);
  }
  return BuildScene(last->json, path, engine, scene);
}

// On failure `error` repeats the first entry of `problems` in the cases decided here: a missing
// "objects" or an unknown key.
BuildResult BuildSceneFile(const Json& json, const std::string& path, Engine& engine, Scene& scene,
                           BuildMode mode) {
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
  // In this mode a stray key ends the work before any object is made. Otherwise the objects are
  // built all the same, so that their faults are reported along with the keys'.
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
    // Key problems go ahead of the builder's: a stray "lights" and one faulty object give two
    // problems, and `error` becomes the one about "lights".
    result.problems.insert(result.problems.begin(), keyProblems.begin(), keyProblems.end());
    result.error = result.problems.front();
    // The scene's objects are gone by now, so no roots may be handed back.
    result.roots.clear();
  }
  return result;
}

// Passes on only the first problem; callers wanting the full list use BuildSceneFile.
Status BuildScene(const Json& json, const std::string& path, Engine& engine, Scene& scene) {
  const BuildResult result = BuildSceneFile(json, path, engine, scene);
  // The builder's text names the file, the object and the field already.
  if (!result.error.empty())
    return Error{.what = result.error};
  return {};
}

// Takes everything reachable from the scene's roots, not just what the last build added.
void DiscardScene(Engine& engine, Scene& scene) {
  // Parents before their children, as they were made.
  std::vector<SceneObject*> made;
  std::vector<Transform*> pending;
  for (auto it = scene.Roots().rbegin(); it != scene.Roots().rend(); ++it)
    pending.push_back(&(*it)->GetTransform());
  // A stack instead of recursion; pushing in reverse makes siblings come off in their own order.
  // Roots A (children A1, A2) and B give A, A1, A2, B.
  while (!pending.empty()) {
    Transform* t = pending.back();
    pending.pop_back();
    made.push_back(&t->Object());
    for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it)
      pending.push_back(*it);
  }
  engine.Discard(made);
}

// Both sections are optional. Layer names are set as they are read, so those before a faulty entry
// stay set when an error is returned.
Status LoadProjectSettings(Engine& engine) {
  const std::string path = (fs::path(engine.GetResources().AssetsDir()) / "project.json").string();
  Json json;
  if (Status read = ReadJsonFile(path, json); !read)
    return read;
  if (!json.is_object())
    return Error{.file = path, .what = "not a JSON object"};
  if (json.contains("layers")) {
    const Json& layers = json["layers"];
    if (!layers.is_object())
      return Error{.file = path, .place = "layers", .what = "expected an object of number to name"};
    for (auto it = layers.begin(); it != layers.end(); ++it) {
      // Stays -1 when stoi throws, so a key such as "ui" fails the same range check as "32".
      int number = -1;
      try {
        number = std::stoi(it.key());
      } catch (const std::exception&) {
      }
      if (number < 0 || number > 31 || !it.value().is_string()) {
        return Error{.file = path,
                     .place = "layers: " + it.key(),
                     .what = "expected a number from 0 to 31 with a name"};
      }
      engine.SetLayerName(number, it.value().get<std::string>());
    }
  }
  if (json.contains("appEvents")) {
    const Json& appEvents = json["appEvents"];
    // The type is checked here because reading `appId` as text below would throw on another type.
    if (!appEvents.is_object() || (appEvents.contains("appId") && !appEvents["appId"].is_string()))
      return Error{.file = path, .place = "appEvents", .what = "expected {\"appId\": text}"};
    engine.GetSystem<AppEventsSystem>().appId = appEvents.value("appId", "");
  }
  return {};
}

bool InstallSceneFiles(Engine& engine, const std::string& listFile) {
  if (const Status settings = LoadProjectSettings(engine); !settings) {
    engine.GetLog().Error(settings.GetError().Text());
    return false;
  }
  auto files = std::make_unique<SceneFiles>();
  if (const Status opened =
          files->Open((fs::path(engine.GetResources().AssetsDir()) / "scenes").string(), listFile);
      !opened) {
    engine.GetLog().Error(opened.GetError().Text());
    return false;
  }
  // Reached only when both steps succeeded; on a failure the engine keeps the scene source it had.
  engine.SetSceneSource(std::move(files));
  return true;
}

}  // namespace engine
