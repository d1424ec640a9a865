#pragma once
// A trail behind a moving object: the positions it passed in the last `time` seconds, drawn as a
// ribbon that narrows from startWidth to endWidth. Disabled, it is not drawn; not emitting, it
// adds no points and the drawn trail fades out.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class TrailRenderer : public Component {
 public:
  float time = 0.5f;        // seconds a point stays
  float startWidth = 0.2f;  // world units at the object
  float endWidth = 0.0f;    // world units at the tail
  Color color{1, 1, 1, 0.8f};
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

// A line through points, closed into a loop when asked (the cup level's circles).
class LineRenderer : public Component {
 public:
  std::vector<Vector3> positions;
  bool loop = false;
  bool useWorldSpace = false;  // points in world units, or in the object's own space
  float startWidth = 0.1f;     // world units
  float endWidth = 0.1f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};

  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
  int PositionCount() const { return static_cast<int>(positions.size()); }
};

}  // namespace engine
