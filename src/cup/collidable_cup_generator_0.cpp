/*
 * Builds the row as a list of scene objects in hop order and works out a cup's size from its
 * template. GenerateObjects gathers the active hand-placed cups, then instantiates the copies and
 * the goal under its own transform; a missing reference leaves out the objects that need it.
 * Positions are counted from firstPosTransform, while rotation and scale are read from the
 * template's JSON description by DescribedVector.
 */
#include "src/cup/collidable_cup_generator_0.h"

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/type_table.h"
#include "engine/render/mesh.h"
#include "src/cup/collidable_cup_0.h"

namespace {

// A template's own pose and scale as its description gives them.
engine::Vector3 DescribedVector(const engine::ObjectTemplate& t, const char* key,
                                const engine::Vector3& otherwise) {
  const engine::Json& d = t.Description();
  // All or nothing: a missing key, a length other than 3 or one element that is not a number gives
  // `otherwise`, never a half-read vector.
  if (!d.contains(key) || !d[key].is_array() || d[key].size() != 3)
    return otherwise;
  engine::Vector3 v;
  for (int i = 0; i < 3; ++i) {
    if (!d[key][i].is_number())
      return otherwise;
    v[i] = d[key][i].get<float>();
  }
  return v;
}

engine::Quaternion TemplateRotation(const engine::ObjectTemplate& t) {
  return engine::QuaternionFromEuler(DescribedVector(t, "rotation", {0, 0, 0}));
}

}  // namespace

std::vector<engine::SceneObject*> CollidableCupGenerator_0::GenerateObjects() {
  std::vector<engine::SceneObject*> row;
  // Must come before the copies are made: they become children of this same object and would be
  // listed twice.
  for (CollidableCup_0* cup : Object().GetComponentsInChildren<CollidableCup_0>()) {
    if (cup->Object().ActiveInHierarchy())
      row.push_back(&cup->Object());
  }
  const std::string where = Object().Path() + ": CollidableCupGenerator_0.";
  if (!firstPosTransform) {
    GetLog().Error(where + "firstPosTransform is not set; only the cups placed by hand are used");
    return row;
  }
  const engine::Vector3 p = firstPosTransform->Position();
  engine::Transform* parent = &GetTransform();
  if (!cupObj && cupNum > 0)
    GetLog().Error(where + "cupObj is not set; no cups are made");
  // With p.z = 10, distance 2 and cupNum 3 the cups stand at z 10, 8 and 6, and the goal follows
  // at 4.
  for (int i = 0; cupObj && i < cupNum; ++i) {
    const engine::Vector3 at{p.x, p.y, p.z - distance * static_cast<float>(i)};
    if (engine::SceneObject* made =
            engine::Instantiate(GetEngine(), *cupObj, at, TemplateRotation(*cupObj), parent))
      row.push_back(made);
  }
  if (!goalObj) {
    GetLog().Error(where + "goalObj is not set; the row has no goal");
    return row;
  }
  const engine::Vector3 at{p.x, p.y, p.z - distance * static_cast<float>(cupNum)};
  if (engine::SceneObject* made =
          engine::Instantiate(GetEngine(), *goalObj, at, TemplateRotation(*goalObj), parent))
    row.push_back(made);
  return row;
}

engine::Vector3 CollidableCupGenerator_0::GetObjRealSize() {
  if (!cupObj)
    return {0, 0, 0};
  // The template's mesh: a MeshFilter's shape names it.
  const engine::Json& d = cupObj->Description();
  if (!d.contains("components") || !d["components"].is_array())
    return {0, 0, 0};
  for (const auto& c : d["components"]) {
    // is_object comes first because value() needs an object, and contains guards the lookup after
    // it.
    if (!c.is_object() || c.value("type", "") != "MeshFilter" || !c.contains("shape") ||
        !c["shape"].is_string())
      continue;
    engine::PrimitiveShape shape;
    if (!engine::PrimitiveShapeFromName(c["shape"].get<std::string>(), shape))
      return {0, 0, 0};
    const auto mesh = engine::PrimitiveMesh(shape);
    const engine::Vector3 scale = DescribedVector(*cupObj, "scale", {1, 1, 1});
    // Multiplied per axis: bounds one unit wide with a scale of {2, 1, 2} give {2, 1, 2}. The
    // scales of parents are not included.
    return (mesh->boundsMax - mesh->boundsMin) * scale;
  }
  return {0, 0, 0};
}

static const engine::TypeRegistration<CollidableCupGenerator_0> collidableCupGenerator0{
    "CollidableCupGenerator_0", [](auto& t) {
      t.Field("cupObj", &CollidableCupGenerator_0::cupObj);
      t.Field("goalObj", &CollidableCupGenerator_0::goalObj);
      t.Field("cupNum", &CollidableCupGenerator_0::cupNum);
      t.Field("firstPosTransform", &CollidableCupGenerator_0::firstPosTransform);
      t.Field("distance", &CollidableCupGenerator_0::distance);
    }};
