/*
 * Records the path behind a moving object, and works out the material and colour of lines. Each
 * frame a trail ages its points, drops those that reached `time`, and then may add the present
 * position, so points run from oldest to newest. Lines keep no such history: their points are set
 * from outside.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"

namespace engine {

void TrailRenderer::OnFrame() {
  const float dt = GetEngine().GetClock().DeltaTime();
  for (Point& p : points)
    p.age += dt;
  std::erase_if(points, [this](const Point& p) { return p.age >= time; });
  if (!emitting)
    return;
  const Vector3 here = GetTransform().Position();
  // Measured from the last recorded point, so slow movement adds up: at a distance of 0.05,
  // straight steps of 0.02 record a point on the third frame.
  if (points.empty() || glm::length(here - points.back().position) >= minVertexDistance) {
    points.push_back({here, 0});
  }
}

Material& LineRenderer::GetMaterial() {
  if (!own) {
    own = std::make_unique<Material>();
    // Set before the copy, so it is the setting for a line without a shared material, and whatever
    // CopyFrom brings takes precedence.
    own->unlit = true;
    if (const Material* shared = material.Get())
      own->CopyFrom(*shared);
  }
  return *own;
}

Color LineRenderer::MaterialColor() const {
  // Follows the choice GetMaterial makes but creates nothing, so asking for the colour does not
  // part the line from its shared material.
  if (own)
    return own->color;
  if (const Material* shared = material.Get())
    return shared->color;
  return {};
}

static const TypeRegistration<TrailRenderer> trailRenderer{
    "TrailRenderer", [](auto& t) {
      t.Field("time", &TrailRenderer::time);
      t.Field("startWidth", &TrailRenderer::startWidth);
      t.Field("endWidth", &TrailRenderer::endWidth);
      t.Field("color", &TrailRenderer::color);
      t.Field("colorGradient", &TrailRenderer::colorGradient);
      t.Field("emitting", &TrailRenderer::emitting);
      t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    }};

static const TypeRegistration<LineRenderer> lineRenderer{
    "LineRenderer", [](auto& t) {
      t.Field("material", &LineRenderer::material);
      t.Field("positions", &LineRenderer::positions);
      t.Field("loop", &LineRenderer::loop);
      t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
      t.Field("startWidth", &LineRenderer::startWidth);
      t.Field("endWidth", &LineRenderer::endWidth);
      t.Field("startColor", &LineRenderer::startColor);
      t.Field("endColor", &LineRenderer::endColor);
    }};

}  // namespace engine
