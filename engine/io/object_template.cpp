#include "engine/io/object_template.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/io/object_builder.h"

namespace engine {

ObjectTemplate::ObjectTemplate() : description(std::make_unique<nlohmann::json>()) {}
ObjectTemplate::~ObjectTemplate() = default;

SceneObject* Instantiate(Engine& engine, const ObjectTemplate& objectTemplate, Transform* parent) {
  engine.BeginCreationBatch();
  const BuildResult result = BuildOneObject(
      engine, objectTemplate.Description(),
      parent ? parent->Object().GetScene() : engine.ActiveScene(), parent, objectTemplate.source);
  SceneObject* made = result.error.empty() ? result.roots.front() : nullptr;
  engine.EndCreationBatch();
  if (!made)
    engine.GetLog().Error(result.error);
  return made;
}

SceneObject* Instantiate(Engine& engine, const ObjectTemplate& objectTemplate,
                         const Vector3& position, const Quaternion& rotation, Transform* parent) {
  engine.BeginCreationBatch();
  const BuildResult result = BuildOneObject(
      engine, objectTemplate.Description(),
      parent ? parent->Object().GetScene() : engine.ActiveScene(), parent, objectTemplate.source);
  SceneObject* made = result.error.empty() ? result.roots.front() : nullptr;
  // Placed before any of its components is created, so they see their real position.
  if (made) {
    made->GetTransform().SetPosition(position);
    made->GetTransform().SetRotation(rotation);
  }
  engine.EndCreationBatch();
  if (!made)
    engine.GetLog().Error(result.error);
  return made;
}

// Templates under the assets: one object description per file.
static const bool kTemplateLoader = [] {
  AssetLoaders::Instance().Add(
      typeid(ObjectTemplate),
      [](Resources& resources, const std::string& path, std::string& error) {
        auto t = std::make_unique<ObjectTemplate>();
        if (!resources.ReadJson(path, t->Description(), t->source, error))
          return std::unique_ptr<Asset>();
        const std::string& file = t->source;
        if (!t->Description().is_object()) {
          error = file + ": not a JSON object description";
          return std::unique_ptr<Asset>();
        }
        return std::unique_ptr<Asset>(std::move(t));
      });
  return true;
}();

}  // namespace engine
