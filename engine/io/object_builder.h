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

#include "engine/core/json_fwd.h"

namespace engine {

class Engine;
class Scene;
class SceneObject;
class Transform;

struct BuildResult {
  std::vector<SceneObject*> roots;    // the top objects made, in order
  std::string error;                  // the first fault; empty when it worked
  std::vector<std::string> problems;  // every fault found, "file: /Object/Path: field: what"
};

enum class BuildMode {
  RefuseAtFirstFault,  // a load: the first fault refuses the description
  FindEveryFault,      // a check: go on past each fault to report the others, then refuse;
                       // a description without faults is kept whole in the scene (persistent
                       // roots too) for the caller to look at and discard
};

// Builds `objects` (an array of descriptions) as roots of `scene` or below `parent`. `file`
// names the source in messages. Must be called inside a creation batch of the engine. Whatever
// the mode, a description with a fault is refused whole: nothing of it is kept.
BuildResult BuildObjects(Engine& engine, const Json& objects, Scene& scene, Transform* parent,
                         const std::string& file, BuildMode mode = BuildMode::RefuseAtFirstFault);
// The same for one description, as an array of it alone would be (a template's copy).
BuildResult BuildOneObject(Engine& engine, const Json& description, Scene& scene, Transform* parent,
                           const std::string& file, BuildMode mode = BuildMode::RefuseAtFirstFault);

}  // namespace engine
