#pragma once
// One coordinate of an interface rectangle's position changed at a time. The SetPos and AddPos
// forms act on the object's world position, not on its place among its anchors; the anchored
// forms act on the anchored position, whose third coordinate is the object's local depth.
namespace engine {
class RectTransform;
}

class RectTransformExtensions {
 public:
  static void SetPosX(engine::RectTransform& self, float x);
  static void SetPosY(engine::RectTransform& self, float y);
  static void SetPosZ(engine::RectTransform& self, float z);
  static void AddPosX(engine::RectTransform& self, float x);
  static void AddPosY(engine::RectTransform& self, float y);
  static void AddPosZ(engine::RectTransform& self, float z);

  static void SetAnchoredPositionX(engine::RectTransform& self, float x);
  static void SetAnchoredPositionY(engine::RectTransform& self, float y);
  static void AddAnchoredPositionX(engine::RectTransform& self, float x);
  static void AddAnchoredPositionY(engine::RectTransform& self, float y);

  static void SetAnchoredPosition3DX(engine::RectTransform& self, float x);
  static void SetAnchoredPosition3DY(engine::RectTransform& self, float y);
  static void SetAnchoredPosition3DZ(engine::RectTransform& self, float z);
  static void AddAnchoredPosition3DX(engine::RectTransform& self, float x);
  static void AddAnchoredPosition3DY(engine::RectTransform& self, float y);
  static void AddAnchoredPosition3DZ(engine::RectTransform& self, float z);
};
