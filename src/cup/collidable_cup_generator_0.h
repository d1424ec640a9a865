#pragma once
// Lays out the cup level's row when the level starts: the cups placed by hand below it first,
// then `cupNum` copies of the cup template every `distance` world units along -z from
// `firstPosTransform`, then the goal.
#include "engine/core/ref.h"
#include "engine/io/object_template.h"
#include "src/cup/collidable_object_generator_base.h"

class CollidableCupGenerator_0 : public CollidableObjectGeneratorBase {
 public:
  engine::Ref<engine::ObjectTemplate> cupObj;   // the cup to copy (it carries a CollidableCup_0)
  engine::Ref<engine::ObjectTemplate> goalObj;  // the goal to copy, after the last cup
  int cupNum = 0;
  engine::Ref<engine::Transform> firstPosTransform;  // where the first created cup stands
  float distance = 2;                                // world units between neighbouring cups

  std::vector<engine::SceneObject*> GenerateObjects() override;
  engine::Vector3 GetObjRealSize() override;
};
