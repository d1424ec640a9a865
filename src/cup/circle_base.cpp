/*
 * Animates a line circle by writing an interpolated scale to its transform, while the line's
 * points stay as Init set them. Init must run before a cycle: it copies the end scales, rewinds
 * the time and restores the look. After that AnimateCircle adds to the time or SetFixedCircle sets
 * it, and both leave the rest to SetScale. A fade runs beside this as a tween on the material's
 * alpha, and isFading keeps a cycle's end from hiding the circle meanwhile.
 */
#include "src/cup/circle_base.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/type_table.h"
#include "engine/tween/tweens.h"
#include "src/util/color_extensions.h"

// The scene fields every kind of circle takes.
static const engine::BaseTypeRegistration<CircleBase> circleBaseType{
    "CircleBase", [](auto& t) {
      t.Field("m_radius", &CircleBase::m_radius);
      t.Field("m_lineWidth", &CircleBase::m_lineWidth);
      t.Field("m_from", &CircleBase::m_from);
      t.Field("m_to", &CircleBase::m_to);
      t.Field("m_scalez", &CircleBase::m_scalez);
      t.Field("m_elapedTimeOffset", &CircleBase::m_elapedTimeOffset);
      t.Field("doesDisable", &CircleBase::doesDisable);
      t.Field("sequenticalLoop", &CircleBase::sequenticalLoop);
      t.Field("positionOffset", &CircleBase::positionOffset);
    }};

std::vector<engine::Vector3> CirclePoints(float radius) {
  constexpr int kCount = 360;
  std::vector<engine::Vector3> points;
  points.reserve(kCount);
  for (int i = 0; i < kCount; ++i) {
    const float a = static_cast<float>(i) * 360.0f / kCount * (engine::kPi / 180.0f);
    points.push_back({std::sin(a) * radius, std::cos(a) * radius, 0});
  }
  return points;
}

void CircleBase::OnCreated() {
  m_lineRenderer = Object().GetComponent<engine::LineRenderer>();
  if (!m_lineRenderer)
    GetLog().Error(Object().Path() + ": " + TypeName() + " needs a LineRenderer on its object");
  else
    buf = m_lineRenderer->GetMaterial().color;
  _transform = &GetTransform();
}

engine::Material* CircleBase::Material() const {
  return m_lineRenderer ? &m_lineRenderer->GetMaterial() : nullptr;
}

void CircleBase::Init() {
  _from = m_from;
  _to = m_to;
  m_elapedTime = 0;
  if (engine::Material* material = Material()) {
    // A fade still running would go on writing alpha over the colour restored below, so it is
    // stopped first.
    engine::KillTweensOf(GetEngine(), *material);
    isFading = false;
    material->color = buf;
    ColorExtensions::SetAlpha(*material, 1);
  }
  isFading = false;
  if (engine::LineRenderer* line = m_lineRenderer.Get()) {
    line->startWidth = m_lineWidth;
    line->endWidth = m_lineWidth;
    line->loop = true;
    line->useWorldSpace = false;
    line->SetPositions(CirclePoints(m_radius));
  }
}

void CircleBase::SetScale() {
  float t;
  // With a duration of 1 and an offset of 0.1, a time of 1.05 gives t = 1.05, which clamps to the
  // end scale; a time past 1.1 ends the cycle and shows the start scale again in the same call.
  if (m_elapedTime > m_duration + m_elapedTimeOffset) {
    if (doesDisable && !isFading)
      Disable();
    if (sequenticalLoop) {
      _from = m_to;
      _to = m_from;
    }
    m_elapedTime = 0;
    t = 0;
  } else {
    t = m_elapedTime / m_duration;
  }
  const float s = _from + (_to - _from) * std::clamp(t, 0.0f, 1.0f);
  // A zero duration can make t 0/0; the NaN passes through the clamp, and the last valid scale is
  // kept.
  if (std::isnan(s))
    return;
  GetTransform().localScale = {s, s, m_scalez};
}

void CircleBase::AnimateCircle(float delta) {
  m_elapedTime += delta;
  SetScale();
}

void CircleBase::SetFixedCircle(float delta) {
  // The remainder stays below a positive duration, so 2.5 seconds into cycles of 1 second shows
  // the scale at 0.5.
  m_elapedTime = std::fmod(delta, m_duration);
  SetScale();
}

void CircleBase::ChangeColor(const engine::Color& color) {
  if (engine::Material* material = Material())
    material->color = color;
}

void CircleBase::FadeOut(float duration, std::function<void()> onFadeEnd) {
  Object().SetActive(true);
  isFading = true;
  engine::Material* material = Material();
  if (!material)
    return;
  engine::KillTweensOf(GetEngine(), *material);
  engine::TweenTo<float>(
      GetEngine(), *material, [material] { return material->color.a; },
      [material](float a) { ColorExtensions::SetAlpha(*material, a); }, 0.0f, duration)
      .SetEase(engine::Ease::InQuint)
      .OnComplete([this, onFadeEnd = std::move(onFadeEnd)] {
        // The callback runs while isFading is still true, so IsFading() reports a fade until it
        // returns.
        if (onFadeEnd)
          onFadeEnd();
        isFading = false;
      })
      .SetLink(*this);
}

void CircleBase::Disable() {
  Object().SetActive(false);
}
