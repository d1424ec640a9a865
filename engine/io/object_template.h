#pragma once
// An object description kept to be copied at run time: a file under the assets
// ("System/SoundManager" is System/SoundManager.json, one object description) or an object of
// the scene being loaded, named by its path in a component's field.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/json_fwd.h"
#include "engine/core/math.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;

class ObjectTemplate : public Asset {
 public:
  ObjectTemplate();
  ~ObjectTemplate() override;
  // One object's description, as a scene file writes it. Changing it forgets its shape.
  Json& Description() {
    shape.reset();
    return *description;
  }
  const Json& Description() const { return *description; }
  std::string source;  // for messages

  // What an instance's expansion needs to know of the description, found once.
  struct Shape {
    bool instancesInside = false;  // an object description with a "template" key, the root too
    int depth = 0;                 // of the deepest object description below the root
  };
  const Shape& GetShape() const;

 private:
  std::unique_ptr<Json> description;
  mutable std::optional<Shape> shape;
};

// Makes a copy of the template below `parent` (a root of the active scene when null), at the
// given world pose. Returns null, after logging why, when the description is refused.
SceneObject* Instantiate(Engine& engine, const ObjectTemplate& objectTemplate,
                         Transform* parent = nullptr);
SceneObject* Instantiate(Engine& engine, const ObjectTemplate& objectTemplate,
                         const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

}  // namespace engine
