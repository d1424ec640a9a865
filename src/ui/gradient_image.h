#pragma once
// Colours an interface image with a gradient along its width or its height. On every rebuild of
// the image's mesh it cuts the image's quads at the place of every key of the gradient, so that
// each key falls on a row of vertices, then colours each vertex by the gradient at its place. The
// image's own colour is replaced, not blended.
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/gradient.h"
#include "engine/core/math.h"
#include "engine/render/ui_mesh.h"

class GradientImage : public engine::Component, public engine::UiMeshModifier {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  engine::Gradient _gradient;
  Axis _axis = Axis::Vertical;  // Horizontal: left to right; Vertical: bottom to top

  void ModifyMesh(engine::UiVertexHelper& helper) override;

 protected:
  void CreateGradientMesh();
  void SetVertexColor();

 private:
  void DivideCheck(float key);
  void Divide(int startIndex, float targetValue);
  engine::UiVertex GetVertex(int index) const;
  float Coordinate(const engine::UiVertex& v) const { return v.position[_axisIndex]; }
  // `coordinate` placed in the whole extent, 0..1 (0 when the extent is empty).
  float Normalized(float coordinate) const;

  std::vector<engine::UiVertex> _vertexList;
  engine::Vector2 _minMax{0, 0};  // smallest and largest coordinate along the axis
  int _axisIndex = 0;             // 0 for x, 1 for y
};

inline std::span<const engine::EnumName<GradientImage::Axis>> EnumNames(GradientImage::Axis) {
  static constexpr engine::EnumName<GradientImage::Axis> names[] = {
      {"Horizontal", GradientImage::Axis::Horizontal}, {"Vertical", GradientImage::Axis::Vertical}};
  return names;
}
