/*
 * Loads bone rigs from JSON and looks up their bones by name. A loader registered during static
 * initialization reads the description, has ReadRig check and convert it, and returns either the
 * finished asset or an error that carries the file. ReadRig adds bones in listed order and
 * searches those already added, which is how it rejects repeated names and keeps parents before
 * children.
 */
#include "engine/anim/rig.h"

#include "engine/core/json.h"
#include "engine/core/resources.h"

namespace engine {

namespace {

// Components are stored as they are checked, so a failure can leave `out` partly filled; ReadRig
// gives up in that case.
bool ReadVector(const Json& v, Vector3& out) {
  if (!v.is_array() || v.size() != 3)
    return false;
  for (int i = 0; i < 3; ++i) {
    if (!v[i].is_number())
      return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

Error At(std::string place, std::string what) {
  return {.place = std::move(place), .what = std::move(what)};
}

// Stops at the first fault, leaving the bones read so far in `rig`. Places are paths inside the
// document, such as bones[2].parent for the third bone.
Status ReadRig(const Json& v, Rig& rig) {
  if (!v.is_object() || !v.contains("bones") || !v["bones"].is_array())
    return At("", "expected {\"bones\": [...]}");
  const Json& bones = v["bones"];
  for (size_t i = 0; i < bones.size(); ++i) {
    const Json& b = bones[i];
    const std::string where = "bones[" + std::to_string(i) + "]";
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string())
      return At(where, "expected a bone with a name");
    RigBone bone;
    bone.name = b["name"].get<std::string>();
    if (rig.FindBone(bone.name) >= 0)
      return At(where, bone.name + " is named twice");
    if (b.contains("parent")) {
      // The bone itself is not in the list yet, so naming itself as parent fails like naming a
      // later one.
      if (!b["parent"].is_string() || rig.FindBone(b["parent"].get<std::string>()) < 0)
        return At(where + ".parent", "expected the name of a bone listed before it");
      bone.parent = b["parent"].get<std::string>();
    }
    if (b.contains("position") && !ReadVector(b["position"], bone.restPosition))
      return At(where + ".position", "expected [x, y, z]");
    if (b.contains("rotation")) {
      Vector3 euler;
      if (!ReadVector(b["rotation"], euler))
        return At(where + ".rotation", "expected [x, y, z] in degrees");
      bone.restRotation = QuaternionFromEuler(euler);
    }
    rig.bones.push_back(std::move(bone));
  }
  return {};
}

// The constant exists for its initializer, which performs the registration.
const bool rigLoader = [] {
  AssetLoaders::Instance().Add(
      typeid(Rig),
      [](Resources& resources, const std::string& path) -> Result<std::unique_ptr<Asset>> {
        Json description;
        Result<std::string> file = resources.ReadJson(path, description);
        if (!file)
          return file.GetError();
        auto rig = std::make_unique<Rig>();
        if (Status read = ReadRig(description, *rig); !read)
          return Error(read.GetError()).InFile(std::move(*file));
        return std::unique_ptr<Asset>(std::move(rig));
      });
  return true;
}();

}  // namespace

// An exact, linear search; ReadRig runs it for each bone, so reading cost grows with the square of
// the bone count.
int Rig::FindBone(const std::string& name) const {
  for (size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].name == name)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
