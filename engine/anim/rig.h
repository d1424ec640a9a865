#pragma once
// A bone rig: the names of a figure's bones, their parents and their rest pose. The bones
// themselves are scene objects below the animated object, found by name; the rig says where each
// rests, so a clip that keys only some bones leaves the others at rest. Loaded from "<path>.json":
//
//   {"bones": [{"name": "Pelvis", "position": [0, 0.95, 0]},
//              {"name": "Spine", "parent": "Pelvis", "position": [0, 0.1, 0], "rotation": [0, 0,
//              0]}]}
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace engine {

struct RigBone {
  std::string name;
  std::string parent;                   // empty for a bone straight below the animated object
  Vector3 restPosition{0, 0, 0};        // local, world units
  Quaternion restRotation{1, 0, 0, 0};  // local
};

class Rig : public Asset {
 public:
  std::vector<RigBone> bones;  // parents before children

  // The index of a bone by name, or -1.
  int FindBone(const std::string& name) const;
};

}  // namespace engine
