#pragma once
// The build list of scene files: assets/scenes/list.json names the scenes in build order (index 0
// the start-up scene), each an assets/scenes/NN_name.json of the form {"objects": [...]} (see
// object_builder.h). assets/project.json names the layers.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json_fwd.h"
#include "engine/core/scene.h"
#include "engine/io/object_builder.h"

namespace engine {

class SceneFiles : public SceneSource {
 public:
  SceneFiles();
  ~SceneFiles() override;

  // Reads the list; refused when it is missing or malformed.
  Status Open(const std::string& scenesDir, const std::string& listFile);

  int Count() const override { return static_cast<int>(files.size()); }
  std::string Name(int index) const override;
  std::string FileName(int index) const override;
  // The scene file of a build index, under the scenes folder; empty past the list.
  std::string FilePath(int index) const;
  Status Build(int index, Engine& engine, Scene& scene) override;

 private:
  struct Parsed;

  std::string dir;
  std::vector<std::string> files;
  std::unique_ptr<Parsed> last;  // the scene file built last, as read and as parsed
};

// Builds a scene file's document (read from `path`) into `scene`, inside the engine's open
// creation batch; when it is refused, nothing of it is kept.
Status BuildScene(const Json& json, const std::string& path, Engine& engine, Scene& scene);
// The same with the mode of BuildObjects: a check finds every fault of the file.
BuildResult BuildSceneFile(const Json& json, const std::string& path, Engine& engine, Scene& scene,
                           BuildMode mode = BuildMode::RefuseAtFirstFault);
// Removes every object of `scene`, made in the engine's open creation batch, without any of
// their hooks running (a scene built only to be checked).
void DiscardScene(Engine& engine, Scene& scene);

// Reads the layer names of assets/project.json into the engine:
//   {"layers": {"0": "Default", "5": "UI", "8": "Confetti"}}
Status LoadProjectSettings(Engine& engine);

// Opens the game's own scene list under the engine's assets and installs it; logs and returns
// false when it cannot.
bool InstallSceneFiles(Engine& engine, const std::string& listFile = "list.json");

}  // namespace engine
