#pragma once
// A camera: what part of the scene is drawn (layers in its culling mask), from where, how wide.
// Cameras draw by ascending depth; the interface is drawn over them.
//
// Axes: the world is y-up and a camera looks along its own +z with its +y up. The screen's right
// is the camera's +x, so a scene reads as it was authored in a left-handed y-up editor. To get
// that from GL's right-handed clip space, ProjectionMatrix mirrors x; the mirror turns every
// triangle's winding round on screen, so the renderer takes clockwise triangles as front faces
// (see mesh.h).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera : public Component {
 public:
  enum class ClearFlags { SolidColor, Depth, Nothing };

  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;  // world units
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;               // half the view's height, world units
  std::uint32_t cullingMask = 0xffffffffu;  // bit n draws layer n
  ClearFlags clearFlags = ClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  float depth = 0;

  bool DrawsLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }
  float Aspect() const;  // the screen's width over height
  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix() const;
};

}  // namespace engine
