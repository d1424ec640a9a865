#pragma once
// A trail behind a moving object: the positions it passed in the last `time` seconds, drawn as a
// ribbon that narrows from startWidth to endWidth. Disabled, it is not drawn; not emitting, it
// adds no points and the drawn trail fades out.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace engine {

class TrailRenderer : public Component {
 public:
  float time = 0.5f;        // seconds a point stays
  float startWidth = 0.2f;  // world units at the object
  float endWidth = 0.0f;    // world units at the tail
  Color color{1, 1, 1, 0.8f};
  // Colours from the head (newest point) to the tail, spread evenly over `time`; empty draws
  // `color` fading out towards the tail. A burning trail runs white-hot, yellow, red, gone.
  std::vector<Color> colorGradient;
  bool emitting = true;
  float minVertexDistance = 0.05f;  // world units between recorded points

  struct Point {
    Vector3 position;
    float age;
  };
  const std::vector<Point>& Points() const { return points; }
  void Clear() { points.clear(); }

  void OnFrame() override;
  void OnActivated() override { points.clear(); }

 private:
  std::vector<Point> points;
};

// A line through points, closed into a loop when asked (the cup level's circles). Its colour at
// each point is the start and end colours blended, times its material's colour.
class LineRenderer : public Component {
 public:
  Ref<Material> material;  // the shared material (an asset), or none: white
  std::vector<Vector3> positions;
  bool loop = false;
  bool useWorldSpace = false;  // points in world units, or in the object's own space
  float startWidth = 0.1f;     // world units
  float endWidth = 0.1f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};

  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
  int PositionCount() const { return static_cast<int>(positions.size()); }

  // The renderer's own material: made on first use as a copy of the shared one, so colouring or
  // fading it changes this line alone.
  Material& GetMaterial();
  Color MaterialColor() const;  // the colour of the material drawn, white without one

 private:
  std::unique_ptr<Material> own;
};

}  // namespace engine
