/*
 * Sets or shifts one coordinate of an interface rectangle and leaves the others as they were. The
 * plain position functions pass the work to TransformExtensions on the rectangle's transform. The
 * anchored ones read the anchored position, change a copy and write it back, and the 3D ones add a
 * z to that round trip. Set functions replace the coordinate, Add functions add to it.
 */
#include "src/util/rect_transform_extensions.h"

#include "engine/ui/rect_transform.h"
#include "src/util/transform_extensions.h"

namespace {

// The anchored position has only x and y, so the depth is taken from the transform's local
// position.
engine::Vector3 AnchoredPosition3D(const engine::RectTransform& self) {
  return {self.anchoredPosition, self.GetTransform().localPosition.z};
}

// The reverse split: x and y go to the anchored position and z to the local position, whose own x
// and y are not written here.
void SetAnchoredPosition3D(engine::RectTransform& self, const engine::Vector3& p) {
  self.anchoredPosition = {p.x, p.y};
  self.GetTransform().localPosition.z = p.z;
}

// `change` must take its argument by reference, or its edit is lost. From (10, 20), adding 5 to x
// writes back (15, 20).
template <class Change>
void ChangeAnchored(engine::RectTransform& self, Change change) {
  engine::Vector2 p = self.anchoredPosition;
  change(p);
  self.anchoredPosition = p;
}

// All three coordinates are written back, the untouched ones with the values just read. With
// anchored (10, 20) and local z 3, adding 2 to z leaves (10, 20) and sets z to 5.
template <class Change>
void ChangeAnchored3D(engine::RectTransform& self, Change change) {
  engine::Vector3 p = AnchoredPosition3D(self);
  change(p);
  SetAnchoredPosition3D(self, p);
}

}  // namespace

// This group works on the transform's position and does not write the anchored position itself.
void RectTransformExtensions::SetPosX(engine::RectTransform& self, float x) {
  TransformExtensions::SetPosX(self.GetTransform(), x);
}
void RectTransformExtensions::SetPosY(engine::RectTransform& self, float y) {
  TransformExtensions::SetPosY(self.GetTransform(), y);
}
void RectTransformExtensions::SetPosZ(engine::RectTransform& self, float z) {
  TransformExtensions::SetPosZ(self.GetTransform(), z);
}
void RectTransformExtensions::AddPosX(engine::RectTransform& self, float x) {
  TransformExtensions::AddPosX(self.GetTransform(), x);
}
void RectTransformExtensions::AddPosY(engine::RectTransform& self, float y) {
  TransformExtensions::AddPosY(self.GetTransform(), y);
}
void RectTransformExtensions::AddPosZ(engine::RectTransform& self, float z) {
  TransformExtensions::AddPosZ(self.GetTransform(), z);
}

void RectTransformExtensions::SetAnchoredPositionX(engine::RectTransform& self, float x) {
  ChangeAnchored(self, [x](engine::Vector2& p) { p.x = x; });
}
void RectTransformExtensions::SetAnchoredPositionY(engine::RectTransform& self, float y) {
  ChangeAnchored(self, [y](engine::Vector2& p) { p.y = y; });
}
void RectTransformExtensions::AddAnchoredPositionX(engine::RectTransform& self, float x) {
  ChangeAnchored(self, [x](engine::Vector2& p) { p.x += x; });
}
void RectTransformExtensions::AddAnchoredPositionY(engine::RectTransform& self, float y) {
  ChangeAnchored(self, [y](engine::Vector2& p) { p.y += y; });
}

// The X and Y functions here give the same anchored position as their 2D namesakes, since z
// returns unchanged; only the Z ones alter depth.
void RectTransformExtensions::SetAnchoredPosition3DX(engine::RectTransform& self, float x) {
  ChangeAnchored3D(self, [x](engine::Vector3& p) { p.x = x; });
}
void RectTransformExtensions::SetAnchoredPosition3DY(engine::RectTransform& self, float y) {
  ChangeAnchored3D(self, [y](engine::Vector3& p) { p.y = y; });
}
void RectTransformExtensions::SetAnchoredPosition3DZ(engine::RectTransform& self, float z) {
  ChangeAnchored3D(self, [z](engine::Vector3& p) { p.z = z; });
}
void RectTransformExtensions::AddAnchoredPosition3DX(engine::RectTransform& self, float x) {
  ChangeAnchored3D(self, [x](engine::Vector3& p) { p.x += x; });
}
void RectTransformExtensions::AddAnchoredPosition3DY(engine::RectTransform& self, float y) {
  ChangeAnchored3D(self, [y](engine::Vector3& p) { p.y += y; });
}
void RectTransformExtensions::AddAnchoredPosition3DZ(engine::RectTransform& self, float z) {
  ChangeAnchored3D(self, [z](engine::Vector3& p) { p.z += z; });
}
