#pragma once
// A loaded scene: its name and build index and its root objects in hierarchy order. The engine
// owns the objects; a scene only orders them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/result.h"

namespace engine {

class SceneObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex, std::string path)
      : name(std::move(name)), buildIndex(buildIndex), path(std::move(path)) {}

  const std::string& Name() const { return name; }
  int BuildIndex() const { return buildIndex; }
  const std::string& Path() const { return path; }  // the scene file, "" for made-up scenes
  const std::vector<SceneObject*>& Roots() const { return roots; }
  // "/A/B" from a root; null when nothing is there.
  SceneObject* Find(const std::string& path) const;
  // Assets that belong to this scene (templates made from its own objects); they go with it.
  void KeepAsset(std::unique_ptr<Asset> asset) { assets.push_back(std::move(asset)); }

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Transform;
  void AddRoot(SceneObject& object, int index = -1);
  void RemoveRoot(SceneObject& object);

  std::string name;
  int buildIndex;
  std::string path;
  std::vector<SceneObject*> roots;
  std::vector<std::unique_ptr<Asset>> assets;
};

// Where scenes come from: the build list. The engine asks it to build a scene by index into a
// fresh Scene; a source must either build the whole scene or build nothing and say why.
class Engine;
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual int Count() const = 0;
  virtual std::string Name(int index) const = 0;      // "01_soccer"
  virtual std::string FileName(int index) const = 0;  // "01_soccer.json"
  // Checks the scene completely first; only a sound scene is built. Refused (naming the file,
  // the object and the field) when nothing was built.
  virtual Status Build(int index, Engine& engine, Scene& scene) = 0;
};

}  // namespace engine
