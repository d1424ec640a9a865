// Scene files as the loader reads them: parsed, checked, built into a scene (templates, overrides
// and references included) and then discarded before any component runs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/json_reader.h"
#include "engine/io/scene_files.h"

namespace {

// Made on the first input and kept for the later ones, so the settings are loaded once per process
// rather than once per input.
engine::Engine& TheEngine() {
  static engine::Engine engine([] {
    engine::EngineDef def;
    def.assetsDir = STADIUM_SOURCE_ASSETS_DIR;
    def.echoLog = false;
    return def;
  }());
  static const bool settings = [] { return engine::LoadProjectSettings(engine).Ok(); }();
  (void)settings;
  return engine;
}

// Lists an object ahead of its children, down the whole tree.
void Collect(engine::SceneObject& object, std::vector<engine::SceneObject*>& out) {
  out.push_back(&object);
  for (engine::Transform* child : object.GetTransform().Children())
    Collect(child->Object(), out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Engine& engine = TheEngine();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Json json;
  if (!engine::ParseJson(text, {"fuzz.json"}, json))
    return 0;
  engine::Scene scene("fuzz", 1, "fuzz.json");
  engine.BeginCreationBatch();
  if (engine::BuildScene(json, "fuzz.json", engine, scene)) {
    std::vector<engine::SceneObject*> made;
    // The engine outlives the input, so objects that went to its persistent scene are collected
    // too; otherwise they would pile up from one input to the next.
    for (engine::Scene* s : {&scene, &engine.PersistentScene()}) {
      for (engine::SceneObject* root : std::vector<engine::SceneObject*>(s->Roots()))
        Collect(*root, made);
    }
    // Has to come before EndCreationBatch, while the new objects are still held in the batch. The
    // batch is closed whether or not the build succeeded.
    engine.Discard(made);
  }
  engine.EndCreationBatch();
  return 0;
}
