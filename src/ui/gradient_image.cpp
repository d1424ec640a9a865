#include "src/ui/gradient_image.h"

#include <algorithm>

#include "engine/core/type_table.h"

void GradientImage::ModifyMesh(engine::UiVertexHelper& helper) {
  _vertexList.clear();
  helper.GetUIVertexStream(_vertexList);
  CreateGradientMesh();
  SetVertexColor();
  helper.Clear();
  helper.AddUIVertexTriangleStream(_vertexList);
}

void GradientImage::CreateGradientMesh() {
  _axisIndex = static_cast<int>(_axis);
  if (_vertexList.empty()) {
    _minMax = {0, 0};
    return;
  }
  _minMax = {Coordinate(_vertexList.front()), Coordinate(_vertexList.front())};
  for (const engine::UiVertex& v : _vertexList) {
    _minMax.x = std::min(_minMax.x, Coordinate(v));
    _minMax.y = std::max(_minMax.y, Coordinate(v));
  }
  for (const engine::GradientColorKey& key : _gradient.colorKeys)
    DivideCheck(key.time);
  for (const engine::GradientAlphaKey& key : _gradient.alphaKeys)
    DivideCheck(key.time);
}

float GradientImage::Normalized(float coordinate) const {
  const float extent = _minMax.y - _minMax.x;
  if (extent <= 0)
    return 0;
  return std::clamp((coordinate - _minMax.x) / extent, 0.0f, 1.0f);
}

void GradientImage::DivideCheck(float key) {
  // Quads appended by this call are not visited again by it. A stream that is not whole quads
  // leaves its last, partial one uncut rather than reading past the end.
  const int count = static_cast<int>(_vertexList.size());
  for (int start = 0; start + 6 <= count; start += 6) {
    float low = Coordinate(_vertexList[start]), high = low;
    for (int k = start + 1; k < start + 6; ++k) {
      low = std::min(low, Coordinate(_vertexList[k]));
      high = std::max(high, Coordinate(_vertexList[k]));
    }
    if (Normalized(low) < key && Normalized(high) > key)
      Divide(start, _minMax.x + (_minMax.y - _minMax.x) * key);
  }
}

void GradientImage::Divide(int startIndex, float targetValue) {
  const bool vertical = _axis == Axis::Vertical;
  // The stream of a quad is A, B, C, C, D, A (A bottom left, B top left, C top right, D bottom
  // right). The far side moves onto the cut; the part beyond it is appended as a new quad.
  engine::UiVertex added[6];
  if (vertical) {
    added[1] = GetVertex(startIndex + 1);
    added[2] = added[3] = GetVertex(startIndex + 2);
  } else {
    added[2] = added[3] = GetVertex(startIndex + 2);
    added[4] = GetVertex(startIndex + 4);
  }
  float posMin = Coordinate(_vertexList[startIndex]), posMax = posMin;
  float uvMin = _vertexList[startIndex].uv0[_axisIndex], uvMax = uvMin;
  for (int k = startIndex; k < startIndex + 6; ++k) {
    posMin = std::min(posMin, Coordinate(_vertexList[k]));
    posMax = std::max(posMax, Coordinate(_vertexList[k]));
    uvMin = std::min(uvMin, _vertexList[k].uv0[_axisIndex]);
    uvMax = std::max(uvMax, _vertexList[k].uv0[_axisIndex]);
  }
  const float place = posMax > posMin ? (targetValue - posMin) / (posMax - posMin) : 0;
  const int firstMoved = vertical ? startIndex + 1 : startIndex + 2;
  for (int k = firstMoved; k < firstMoved + 3; ++k) {
    _vertexList[k].position[_axisIndex] = targetValue;
    _vertexList[k].uv0[_axisIndex] = uvMin + (uvMax - uvMin) * place;
  }
  if (vertical) {
    added[0] = added[5] = GetVertex(startIndex + 1);
    added[4] = GetVertex(startIndex + 2);
  } else {
    added[0] = added[5] = GetVertex(startIndex + 4);
    added[1] = GetVertex(startIndex + 2);
  }
  _vertexList.insert(_vertexList.end(), std::begin(added), std::end(added));
}

engine::UiVertex GradientImage::GetVertex(int index) const {
  engine::UiVertex v;
  v.position = _vertexList[index].position;
  v.uv0 = _vertexList[index].uv0;
  v.color = {0, 0, 0, 0};
  return v;
}

void GradientImage::SetVertexColor() {
  for (engine::UiVertex& v : _vertexList)
    v.color = engine::ToColor32(_gradient.Evaluate(Normalized(Coordinate(v))));
}

static const engine::TypeRegistration<GradientImage> gradientImage{
    "GradientImage", [](auto& t) {
      t.Field("_gradient", &GradientImage::_gradient);
      t.Field("_axis", &GradientImage::_axis);
    }};
