/*
 * Enlarges an object that would be drawn too small, by projecting its size each frame and
 * comparing that with a wanted width in pixels. OnFrame works from the scale OnCreated stored, not
 * from the current one, so enlargement does not build up from frame to frame.
 */
#include "engine/render/minimum_screen_size.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/render/camera.h"

namespace engine {

static const TypeRegistration<MinimumScreenSize> minimumScreenSizeType{
    "MinimumScreenSize", [](auto& t) {
      t.Field("camera", &MinimumScreenSize::camera);
      t.Field("radius", &MinimumScreenSize::radius);
      t.Field("minimumPixels", &MinimumScreenSize::minimumPixels);
      t.Field("referenceWidth", &MinimumScreenSize::referenceWidth);
    }};

float MinimumScreenSize::PixelsAcross(const Camera& camera, const Vector3& center,
                                      float worldRadius) {
  const float height = static_cast<float>(camera.GetEngine().ScreenHeight());
  if (camera.orthographic)
    return camera.orthographicSize > 0 ? worldRadius * height / camera.orthographicSize : 0;
  const Transform& eye = camera.GetTransform();
  const float depth = glm::dot(center - eye.Position(), eye.Forward());
  if (depth <= camera.nearClipPlane)
    return 0;
  // The view is 2 * depth * tan(half the angle) high here, and that 2 cancels the diameter's:
  // radius 0.5 at depth 50, 60 degrees and 800 pixels gives about 14.
  return worldRadius * height / (depth * std::tan(camera.fieldOfView * 0.5f * kDegToRad));
}

void MinimumScreenSize::OnCreated() {
  madeScale = GetTransform().localScale;
  if (!camera)
    GetLog().Warning(Object().Path() + ": MinimumScreenSize.camera: not set; the size stays");
}

void MinimumScreenSize::OnFrame() {
  if (!camera || referenceWidth <= 0)
    return;
  Transform& own = GetTransform();
  const Vector3 parentScale = own.Parent() ? own.Parent()->LossyScale() : Vector3(1);
  const Vector3 made = glm::abs(parentScale * madeScale);
  const float worldRadius = radius * std::max({made.x, made.y, made.z});
  const float pixels = PixelsAcross(*camera, own.Position(), worldRadius);
  const float wanted =
      minimumPixels * static_cast<float>(GetEngine().ScreenWidth()) / referenceWidth;
  // With the defaults, a screen 828 wide wants 8 pixels, so an object drawn 2 across gets 4 times
  // its made scale.
  own.localScale = pixels > 0 && pixels < wanted ? madeScale * (wanted / pixels) : madeScale;
}

}  // namespace engine
