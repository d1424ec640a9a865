/*
 * Converts view angles through the tangent of the half angle. Each frame the base angle and design
 * aspect give a horizontal angle, which the screen's own aspect turns back into a vertical one for
 * the camera. Without a camera on the object, frames do nothing.
 */
#include "src/ui/horizontal_fov_fitter.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/render/camera.h"

// Aspect is width over height and scales the tangent, not the angle: 60 degrees at 0.5625 gives
// about 36.
float HorizontalFOVFitter::CalcHorizontalFOV(float verticalFOV, float aspect) {
  return 2.0f * std::atan(std::tan(verticalFOV * 0.5f * engine::kDegToRad) * aspect) *
         engine::kRadToDeg;
}

// The inverse: 36 degrees at 0.5625 gives 60 again, and on a narrower 0.45 about 72.
float HorizontalFOVFitter::CalcVerticalFOV(float horizontalFOV, float aspect) {
  return 2.0f * std::atan(std::tan(horizontalFOV * 0.5f * engine::kDegToRad) / aspect) *
         engine::kRadToDeg;
}

void HorizontalFOVFitter::OnCreated() {
  _camera = Object().GetComponent<engine::Camera>();
  // The camera's own angle replaces the field's value as the base.
  if (_camera)
    _baseFieldOfView = _camera->fieldOfView;
}

void HorizontalFOVFitter::OnFrame() {
  engine::Camera* camera = _camera.Get();
  if (!camera)
    return;
  if (_isDisable) {
    // Disabling puts the base angle back instead of leaving the last fitted one.
    if (camera->fieldOfView != _baseFieldOfView)
      camera->fieldOfView = _baseFieldOfView;
    return;
  }
  // Computed from the stored base, not the camera's current angle, so the per-frame changes do not
  // add up.
  const float designHorizontal =
      CalcHorizontalFOV(_baseFieldOfView, CalcAspect(_baseAspect.x, _baseAspect.y));
  const float screenAspect = static_cast<float>(GetEngine().ScreenWidth()) /
                             static_cast<float>(GetEngine().ScreenHeight());
  camera->fieldOfView = CalcVerticalFOV(designHorizontal, screenAspect);
}

static const engine::TypeRegistration<HorizontalFOVFitter> horizontalFovFitter{
    "HorizontalFOVFitter", [](auto& t) {
      t.Field("_isDisable", &HorizontalFOVFitter::_isDisable);
      t.Field("_baseAspect", &HorizontalFOVFitter::_baseAspect);
      t.Field("_baseFieldOfView", &HorizontalFOVFitter::_baseFieldOfView);
    }};
