/*
 * Computes world poses from local values by recursing up the parent chain, and turns world values
 * back into local ones on writes. SetParent changes the links: it moves the transform between a
 * parent's child list and the scene's root list, then brings the scene, the pose and the active
 * state into line with the new parent.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace engine {

LifeToken TokenOfTransform(const Transform& transform) {
  return transform.Object().Token();
}

Vector3 Transform::Position() const {
  return parent ? Vector3(parent->LocalToWorld() * Vector4(localPosition, 1)) : localPosition;
}

void Transform::SetPosition(const Vector3& world) {
  localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
  return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& world) {
  // World rotation is parent times local, so the local part is the inverse parent rotation times
  // the world one.
  localRotation = parent ? glm::inverse(parent->Rotation()) * world : world;
}

Vector3 Transform::LossyScale() const {
  // Multiplies axis by axis and ignores rotation: a parent of (2, 1, 1) and a local (3, 1, 1) give
  // (6, 1, 1). Under a rotated, unevenly scaled parent this only approximates the matrix.
  return parent ? parent->LossyScale() * localScale : localScale;
}

Vector3 Transform::LocalEulerAngles() const {
  return EulerFromQuaternion(localRotation);
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
  localRotation = QuaternionFromEuler(d);
}
Vector3 Transform::EulerAngles() const {
  return EulerFromQuaternion(Rotation());
}
void Transform::SetEulerAngles(const Vector3& d) {
  SetRotation(QuaternionFromEuler(d));
}

Vector3 Transform::Forward() const {
  return Rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::Up() const {
  return Rotation() * Vector3(0, 1, 0);
}
Vector3 Transform::Right() const {
  return Rotation() * Vector3(1, 0, 0);
}

Matrix4 Transform::LocalMatrix() const {
  // Translation, rotation, scale in this order means a point is scaled first, then rotated, then
  // moved.
  Matrix4 m = glm::translate(Matrix4(1), localPosition);
  m = m * glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

Matrix4 Transform::LocalToWorld() const {
  return parent ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(LocalToWorld() * Vector4(local, 1));
}

// Needs an invertible matrix, so no scale on the way up to the root may be zero.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(glm::inverse(LocalToWorld()) * Vector4(world, 1));
}

void Transform::Rotate(const Vector3& eulerDegrees) {
  // The new turn stands on the right, which applies it about the object's own axes; on the left it
  // would turn about the parent's.
  localRotation = localRotation * QuaternionFromEuler(eulerDegrees);
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  const Vector3 dir = target - Position();
  // A target at the object's own position gives no direction to normalize, so the rotation stays
  // as it is.
  if (glm::length(dir) < 1e-6f)
    return;
  // quatLookAt looks down -z; the engine's forward is +z.
  SetRotation(glm::quatLookAtRH(-glm::normalize(dir), up));
}

int Transform::SiblingIndex() const {
  if (parent) {
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
  }
  const auto& roots = object.GetScene().Roots();
  auto it = std::find(roots.begin(), roots.end(), &object);
  return static_cast<int>(it - roots.begin());
}

// Siblings may share a name: when the rest of the path is not below the first match, the next one
// is tried. An empty path gives this transform itself, which also ends a path with a trailing
// slash.
Transform* Transform::Find(const std::string& relativePath) const {
  if (relativePath.empty())
    return const_cast<Transform*>(this);
  const size_t slash = relativePath.find('/');
  const std::string head = relativePath.substr(0, slash);
  for (Transform* child : children) {
    if (child->object.name != head || child->object.IsDestroyed())
      continue;
    if (slash == std::string::npos)
      return child;
    if (Transform* found = child->Find(relativePath.substr(slash + 1)))
      return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent) {
    if (t == &ancestor)
      return true;
  }
  return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent)
    return;
  // A loop in the parent chain would make every walk to the root endless.
  if (newParent && newParent->IsChildOf(*this)) {
    object.GetEngine().GetLog().Error("Cannot make " + object.Path() +
                                      " a child of its own descendant " + newParent->object.Path());
    return;
  }
  // The world pose has to be read while the old parent is still linked, because it is derived
  // through it.
  const Vector3 worldPos = Position();
  const Quaternion worldRot = Rotation();
  const Vector3 worldScale = LossyScale();
  if (parent) {
    std::erase(parent->children, this);
  } else {
    object.scene->RemoveRoot(object);
  }
  parent = newParent;
  object.GetEngine().componentIndex.Rearranged();
  if (parent) {
    parent->children.push_back(this);
    object.MoveToScene(parent->object.GetScene());
  } else {
    // An object that loses its parent stays in the scene it was in and goes to the end of the
    // roots.
    object.scene->AddRoot(object);
  }
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1);
    for (int i = 0; i < 3; ++i) {
      // A zero parent scale cannot be divided out, so that axis takes the world scale unchanged.
      // Otherwise a world scale of 6 under a parent scale of 2 becomes a local 3.
      if (parentScale[i] == 0)
        parentScale[i] = 1;
    }
    localScale = worldScale / parentScale;
  }
  // The new parent may be inactive where the old one was not, so this has to follow the relinking.
  object.RefreshActiveInHierarchy();
}

}  // namespace engine
