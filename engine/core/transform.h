#pragma once
// Position, rotation and scale of a scene object, relative to its parent. World values are
// derived through the parent chain on every read, so they are never stale.
#include <string>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/math.h"

namespace engine {

class SceneObject;
class Transform;

// A transform's children, in order.
using TransformList = std::vector<Transform*, PoolAllocator<Transform*>>;

class Transform {
 public:
  explicit Transform(SceneObject& object) : object(object) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return object; }

  Vector3 localPosition{0, 0, 0};
  Quaternion localRotation{1, 0, 0, 0};
  Vector3 localScale{1, 1, 1};

  Vector3 Position() const;
  void SetPosition(const Vector3& world);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& world);
  Vector3 LossyScale() const;

  Vector3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);
  Vector3 EulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);

  Vector3 Forward() const;  // +z of the object in world space
  Vector3 Up() const;
  Vector3 Right() const;

  Matrix4 LocalMatrix() const;
  Matrix4 LocalToWorld() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  void Rotate(const Vector3& eulerDegrees);  // about the object's own axes
  void LookAt(const Vector3& worldTarget, const Vector3& up = {0, 1, 0});

  Transform* Parent() const { return parent; }
  const TransformList& Children() const { return children; }
  int ChildCount() const { return static_cast<int>(children.size()); }
  Transform* Child(int index) const { return children.at(index); }
  int SiblingIndex() const;
  Transform* Find(const std::string& relativePath) const;  // "A/B" below this one
  bool IsChildOf(const Transform& ancestor) const;         // true for itself too

  // Re-parents this transform; with keepWorld the world pose stays where it was. A null parent
  // makes the object a root of its scene.
  void SetParent(Transform* newParent, bool keepWorld = true);

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject& object;
  Transform* parent = nullptr;
  TransformList children;
};

}  // namespace engine
