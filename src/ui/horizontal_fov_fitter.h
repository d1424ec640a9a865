#pragma once
// Keeps a scene camera's horizontal field of view what it is on the design screen (1242 x 2208,
// portrait) on any screen shape, by changing its vertical field of view every frame.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
}

class HorizontalFOVFitter : public engine::Component {
 public:
  bool _isDisable = false;
  engine::Vector2 _baseAspect{1242, 2208};
  float _baseFieldOfView = 60;

  void OnCreated() override;
  void OnFrame() override;

  static float CalcAspect(float width, float height) { return width / height; }
  static float CalcHorizontalFOV(float verticalFOV, float aspect);
  static float CalcVerticalFOV(float horizontalFOV, float aspect);

 private:
  engine::Ref<engine::Camera> _camera;
};
