/*
 * Each function reads the whole world position, lets a small lambda change one coordinate of that
 * copy, and writes the copy back, so the other two coordinates return as they were read.
 */
#include "src/util/transform_extensions.h"

#include "engine/core/transform.h"

namespace {

// Change must take the vector by reference; a lambda taking it by value would leave p, and so the
// position, unchanged.
template <class Change>
void ChangePosition(engine::Transform& transform, Change change) {
  engine::Vector3 p = transform.Position();
  change(p);
  transform.SetPosition(p);
}

}  // namespace

void TransformExtensions::SetPosX(engine::Transform& transform, float x) {
  ChangePosition(transform, [x](engine::Vector3& p) { p.x = x; });
}
void TransformExtensions::SetPosY(engine::Transform& transform, float y) {
  ChangePosition(transform, [y](engine::Vector3& p) { p.y = y; });
}
void TransformExtensions::SetPosZ(engine::Transform& transform, float z) {
  ChangePosition(transform, [z](engine::Vector3& p) { p.z = z; });
}
void TransformExtensions::AddPosX(engine::Transform& transform, float x) {
  ChangePosition(transform, [x](engine::Vector3& p) { p.x += x; });
}
void TransformExtensions::AddPosY(engine::Transform& transform, float y) {
  ChangePosition(transform, [y](engine::Vector3& p) { p.y += y; });
}
void TransformExtensions::AddPosZ(engine::Transform& transform, float z) {
  ChangePosition(transform, [z](engine::Vector3& p) { p.z += z; });
}
