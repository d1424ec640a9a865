#pragma once
// An object description kept to be copied at run time: a file under the assets
// ("System/SoundManager" is System/SoundManager.json, one object description) or an object of
// the scene being loaded, named by its path in a component's field.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;

class ObjectTemplate : public Asset {
 public:
  ObjectTemplate();
  ~ObjectTemplate() override;
  // One object's description, as a scene file writes it.
  nlohmann::json& Description() { return *description; }
  const nlohmann::json& Description() const { return *description; }
  std::string source;  // for messages

 private:
  std::unique_ptr<nlohmann::json> description;
};

// Makes a copy of the template below `parent` (a root of the active scene when null), at the
// given world pose. Returns null, after logging why, when the description is refused.
SceneObject* Instantiate(Engine& engine, const ObjectTemplate& objectTemplate,
                         Transform* parent = nullptr);
SceneObject* Instantiate(Engine& engine, const ObjectTemplate& objectTemplate,
                         const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

}  // namespace engine
