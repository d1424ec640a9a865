#pragma once
// One coordinate of a transform's world position changed at a time; the whole position is written
// back in one assignment.
namespace engine {
class Transform;
}

class TransformExtensions {
 public:
  static void SetPosX(engine::Transform& transform, float x);
  static void SetPosY(engine::Transform& transform, float y);
  static void SetPosZ(engine::Transform& transform, float z);
  static void AddPosX(engine::Transform& transform, float x);
  static void AddPosY(engine::Transform& transform, float y);
  static void AddPosZ(engine::Transform& transform, float z);
};
