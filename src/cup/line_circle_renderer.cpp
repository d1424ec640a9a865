/*
 * Lays out a closed circular line at creation, then animates it by scaling the object each frame
 * instead of rebuilding its points. The line renderer has to be fetched before InitLineRenderer,
 * which does nothing without one.
 */
#include "src/cup/line_circle_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "src/cup/circle_base.h"

void LineCircleRenderer::OnCreated() {
  m_lineRenderer = Object().GetComponent<engine::LineRenderer>();
  if (!m_lineRenderer)
    GetLog().Error(Object().Path() + ": LineCircleRenderer needs a LineRenderer on its object");
  if (!(m_duration > 0))
    GetLog().Error(Object().Path() + ": LineCircleRenderer.m_duration must be above 0");
  InitLineRenderer();
}

void LineCircleRenderer::InitLineRenderer() {
  engine::LineRenderer* line = m_lineRenderer.Get();
  if (!line)
    return;
  line->startWidth = m_lineWidth;
  line->endWidth = m_lineWidth;
  line->loop = true;
  // Local points follow the transform, so the localScale set in OnFrame resizes the circle.
  line->useWorldSpace = false;
  line->SetPositions(CirclePoints(m_radius));
}

void LineCircleRenderer::OnFrame() {
  m_elapedTime += GetEngine().GetClock().DeltaTime();
  // A zero duration would make the fmod below yield NaN and pass it into the scale.
  if (!(m_duration > 0))
    return;
  // With m_duration 2, an elapsed time of 4.5 leaves 0.5, so t is 0.25; from 1 to 3 that gives a
  // scale of 1.5. At each new cycle the scale jumps back to m_from.
  const float t = std::fmod(m_elapedTime, m_duration) / m_duration;
  const float s = m_from + (m_to - m_from) * std::clamp(t, 0.0f, 1.0f);
  GetTransform().localScale = {s, s, m_scalez};
}

static const engine::TypeRegistration<LineCircleRenderer> lineCircleRenderer{
    "LineCircleRenderer", [](auto& t) {
      t.Field("m_radius", &LineCircleRenderer::m_radius);
      t.Field("m_lineWidth", &LineCircleRenderer::m_lineWidth);
      t.Field("m_duration", &LineCircleRenderer::m_duration);
      t.Field("m_from", &LineCircleRenderer::m_from);
      t.Field("m_to", &LineCircleRenderer::m_to);
      t.Field("m_scalez", &LineCircleRenderer::m_scalez);
    }};
