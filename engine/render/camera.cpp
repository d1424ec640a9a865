/*
 * Turns a camera's fields and transform into the two matrices a draw needs, and registers those
 * fields by name with the type table. A world point goes through ViewMatrix first, then
 * ProjectionMatrix; the half turn in the one and the mirror in the other belong together, so
 * neither can be changed alone. Nothing is cached: each call reads the fields as they are then.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"

namespace engine {

float Camera::Aspect() const {
  // Both sizes are made float before the division; as whole numbers 1280 / 720 would give 1
  // instead of about 1.78.
  return static_cast<float>(GetEngine().ScreenWidth()) /
         static_cast<float>(GetEngine().ScreenHeight());
}

Matrix4 Camera::ViewMatrix() const {
  // The camera looks along its +z; GL's view looks down -z, so turn half round about y.
  const Transform& t = GetTransform();
  // Applied right to left: half turn, rotation, position. The transform's scale is left out, so it
  // cannot stretch the view.
  const Matrix4 world = glm::translate(Matrix4(1), t.Position()) * glm::mat4_cast(t.Rotation()) *
                        glm::rotate(Matrix4(1), kPi, Vector3(0, 1, 0));
  // The inverse takes world to view: a point 5 units ahead along the camera's +z comes out at z =
  // -5.
  return glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  // The view turned the camera's +x to GL's -x; mirroring puts it back on the screen's right.
  const Matrix4 mirror = glm::scale(Matrix4(1), Vector3(-1, 1, 1));
  if (orthographic) {
    // With orthographicSize 5 and aspect 2 the view spans -10 to 10 across and -5 to 5 up.
    return mirror * glm::ortho(-orthographicSize * aspect, orthographicSize * aspect,
                               -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
  }
  return mirror * glm::perspective(fieldOfView * kDegToRad, aspect, nearClipPlane, farClipPlane);
}

inline std::span<const EnumName<Camera::ClearFlags>> EnumNames(Camera::ClearFlags) {
  // Static, so the span returned stays valid after the call.
  static constexpr EnumName<Camera::ClearFlags> names[] = {
      {"SolidColor", Camera::ClearFlags::SolidColor},
      {"Depth", Camera::ClearFlags::Depth},
      {"Nothing", Camera::ClearFlags::Nothing}};
  return names;
}

static const TypeRegistration<Camera> camera{"Camera", [](auto& t) {
                                               t.Field("fieldOfView", &Camera::fieldOfView);
                                               t.Field("nearClipPlane", &Camera::nearClipPlane);
                                               t.Field("farClipPlane", &Camera::farClipPlane);
                                               t.Field("orthographic", &Camera::orthographic);
                                               t.Field("orthographicSize",
                                                       &Camera::orthographicSize);
                                               t.Field("cullingMask", &Camera::cullingMask);
                                               t.Field("clearFlags", &Camera::clearFlags);
                                               t.Field("backgroundColor", &Camera::backgroundColor);
                                               t.Field("depth", &Camera::depth);
                                             }};

}  // namespace engine
