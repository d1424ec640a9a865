#pragma once
// Builds scene objects and their components from their JSON description (scene files and
// object templates share the form):
//
//   {"name": "Ball", "tag": "SoccerBall", "layer": "Default", "active": true,
//    "position": [0, 0.11, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Ball", "trailRenderer": "."}],
//    "children": [ ... ]}
//
// References are paths: "/Root/Child" from a root of the scene, "." for the object itself,
// "./Child" below it, "../Sibling" from its parent. A description with any fault is refused whole:
// every object it made is discarded before any of them ran. An object may instead be an instance
// of a template file with overrides (template_instances.h).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Engine;
class Scene;
class SceneObject;
class Transform;

struct BuildResult {
  std::vector<SceneObject*> roots;  // the top objects made, in order
  std::string error;                // empty when it worked
};

// Builds `objects` (an array of descriptions) as roots of `scene` or below `parent`. `file`
// names the source in messages. Must be called inside a creation batch of the engine.
BuildResult BuildObjects(Engine& engine, const nlohmann::json& objects, Scene& scene,
                         Transform* parent, const std::string& file);

}  // namespace engine
