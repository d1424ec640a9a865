#pragma once
// A stand-alone circle that pulses endlessly from m_from to m_to every m_duration seconds.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/trail_renderer.h"

class LineCircleRenderer : public engine::Component {
 public:
  float m_radius = 1;  // local units
  float m_lineWidth = 0.05f;
  float m_duration = 1;  // seconds of one pulse; must be above 0
  float m_from = 1;
  float m_to = 1;
  float m_scalez = 1;
  float m_elapedTime = 0;  // seconds since creation

  void OnCreated() override;
  void OnFrame() override;
  void InitLineRenderer();

 private:
  engine::Ref<engine::LineRenderer> m_lineRenderer;
};
