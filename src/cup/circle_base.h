#pragma once
// A circle drawn as a closed line of 360 points in its object's local plane, sized only through
// the uniform scale of its transform. Each cycle moves the scale from m_from to m_to over
// m_duration seconds, holds it m_elapedTimeOffset seconds, then ends. The colour lives in the
// circle's own copy of its line's material, so colouring or fading one circle leaves the others.
#include <functional>

#include "engine/core/component.h"
#include "engine/render/trail_renderer.h"

class CircleBase : public engine::Component {
 public:
  float m_radius = 1;  // local units
  float m_lineWidth = 0.05f;
  float m_from = 1;                 // uniform scale at the start of a cycle
  float m_to = 1;                   // and at its end
  float m_scalez = 1;               // z of the local scale
  float m_elapedTimeOffset = 0.1f;  // seconds the end scale holds before the cycle ends
  bool doesDisable = false;         // the end of a cycle hides the circle, unless it is fading
  bool sequenticalLoop = false;     // every cycle after the first runs backwards
  engine::Vector3 positionOffset{0, 0, 0};  // added to the world position the circle is put at
  float m_duration = 1;                     // seconds of a cycle
  float m_elapedTime = 0;                   // seconds into the current cycle

  void OnCreated() override;

  void Init();
  void SetScale();
  void AnimateCircle(float delta);
  void SetFixedCircle(float delta);

  virtual void ChangeColor(const engine::Color& color);
  virtual void FadeOut(float duration, std::function<void()> onFadeEnd = {});
  virtual void Disable();

  bool IsFading() const { return isFading; }
  engine::LineRenderer* LineRenderer() const { return m_lineRenderer.Get(); }

 protected:
  // The circle's own material; null without a line renderer.
  engine::Material* Material() const;

  engine::Ref<engine::LineRenderer> m_lineRenderer;
  engine::Transform* _transform = nullptr;
  float _from = 1;
  float _to = 1;
  engine::Color buf{1, 1, 1, 1};
  bool isFading = false;
};

// The 360 points of a circle of `radius` in the local x-y plane, point i at i degrees from +y
// towards +x.
std::vector<engine::Vector3> CirclePoints(float radius);
