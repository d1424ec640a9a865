/*
 * Turns object descriptions into live scene objects at run time, and loads such descriptions from
 * JSON files. The loader registered at the bottom fills an ObjectTemplate through Resources. Both
 * Instantiate overloads hand its description to BuildOneObject inside a creation batch, which they
 * close on failure too, before the error is logged. GetShape walks the description once and keeps
 * the answer until the non-const Description() is called, which drops it.
 */
#include "engine/io/object_template.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/io/object_builder.h"

namespace engine {

ObjectTemplate::ObjectTemplate() : description(std::make_unique<Json>()) {}
ObjectTemplate::~ObjectTemplate() = default;

namespace {

// Walks the object descriptions as an instance's expansion does: objects, and the arrays of
// children they hold.
void Measure(const Json& object, int depth, ObjectTemplate::Shape& shape) {
  if (!object.is_object())
    return;
  // The root counts as 0, so a root whose child has a child of its own gives a depth of 2. An
  // entry that is not an object adds nothing.
  shape.depth = std::max(shape.depth, depth);
  if (object.contains("template"))
    shape.instancesInside = true;
  const auto children = object.find("children");
  if (children != object.end() && children->is_array()) {
    for (const Json& child : *children)
      Measure(child, depth + 1, shape);
  }
}

}  // namespace

const ObjectTemplate::Shape& ObjectTemplate::GetShape() const {
  if (!shape) {
    Shape measured;
    Measure(*description, 0, measured);
    shape = measured;
  }
  return *shape;
}

SceneObject* Instantiate(Engine& engine, const ObjectTemplate& objectTemplate, Transform* parent) {
  engine.BeginCreationBatch();
  const BuildResult result = BuildOneObject(
      engine, objectTemplate.Description(),
      parent ? parent->Object().GetScene() : engine.ActiveScene(), parent, objectTemplate.source);
  // One description built without an error gives exactly one root, so front() is there to take.
  // After a fault the builder has cleared the roots and discarded what it made.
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
    // The given pose replaces the position and rotation the description gave the root; its scale
    // stays as described.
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
      [](Resources& resources, const std::string& path) -> Result<std::unique_ptr<Asset>> {
        auto t = std::make_unique<ObjectTemplate>();
        Result<std::string> file = resources.ReadJson(path, t->Description());
        if (!file)
          return file.GetError();
        if (!t->Description().is_object())
          return Error{.file = *file, .what = "not a JSON object description"};
        t->source = std::move(*file);
        return std::unique_ptr<Asset>(std::move(t));
      });
  return true;
}();

}  // namespace engine
