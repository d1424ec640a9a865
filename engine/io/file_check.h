#pragma once
// A check of every file of the game's assets, without running a frame: the build list, every
// scene on it with every fault it has, every template the scenes reach and every template file
// under the assets (one that nothing reaches is a problem too), every asset their fields load, and
// the game's own rules (FileCheckRules): the settings records it loads by path, a stage that
// cannot end, a sound index beyond the sound record. Each problem is one line,
// "file: /Object/Path: field: what is wrong".
#include <functional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

class Asset;
struct ComponentType;
class Engine;

// A scene of the build list, built whole without a fault, for the game's rules to look at. Its
// components exist with their fields read and their references set, but none of them has run.
struct CheckedScene {
  int buildIndex = 0;
  std::string file;  // as messages name it
  Scene& scene;

  // Every component of type T in the scene, inactive objects included, in hierarchy order.
  template <class T>
  std::vector<T*> Components() const {
    std::vector<T*> out;
    for (SceneObject* root : scene.Roots()) {
      for (T* c : root->GetComponentsInChildren<T>())
        out.push_back(c);
    }
    return out;
  }
};

class FileCheck {
 public:
  explicit FileCheck(Engine& engine) : engine(engine) {}

  Engine& GetEngine() { return engine; }
  // One line of the report; the same line twice is reported once.
  void Problem(const std::string& text);
  const std::vector<std::string>& Problems() const { return problems; }

  // Loads an asset as the game would; a refusal is a problem and gives null.
  Asset* Load(std::type_index type, const std::string& path);
  template <class T>
  T* Load(const std::string& path) {
    return static_cast<T*>(Load(std::type_index(typeid(T)), path));
  }
  // Loads a settings record as the game would, reporting each member that is no field of the
  // record or does not fit, not only the first.
  void CheckRecord(const ComponentType& type, const std::string& path);

 private:
  Engine& engine;
  std::vector<std::string> problems;
  std::set<std::string> reported;
};

// The checks a game adds, each run once in every check.
class FileCheckRules {
 public:
  using AssetRule = std::function<void(FileCheck&)>;
  using SceneRule = std::function<void(FileCheck&, const CheckedScene&)>;

  static FileCheckRules& Instance();  // filled by static registrations before main
  // Assets the game loads by path, outside any scene (settings records, its start-up templates).
  void AddAssetRule(AssetRule rule) { assetRules.push_back(std::move(rule)); }
  // What a scene must hold to work; run on every scene of the build list built without a fault.
  void AddSceneRule(SceneRule rule) { sceneRules.push_back(std::move(rule)); }

  const std::vector<AssetRule>& AssetRules() const { return assetRules; }
  const std::vector<SceneRule>& SceneRules() const { return sceneRules; }

 private:
  std::vector<AssetRule> assetRules;
  std::vector<SceneRule> sceneRules;
};

struct FileCheckReport {
  std::vector<std::string> problems;  // in the order found
  int scenes = 0;                     // scene files checked
  int templates = 0;                  // template files checked
  int assets = 0;                     // other assets loaded (records, clips, sounds, pictures...)
};

// Checks the assets of `engine` (made headless for it, with the game's types registered). Every
// error the loaders log meanwhile is a problem too.
FileCheckReport CheckGameFiles(Engine& engine);

}  // namespace engine
