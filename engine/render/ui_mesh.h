#pragma once
// The triangle stream an interface image is drawn from, and the hook through which a component on
// the image's object may rework it (cut it, colour its corners) before it is drawn.
//
// An image's rectangle is one quad of six vertices: with corners A (bottom left), B (top left),
// C (top right) and D (bottom right) the stream is A, B, C, C, D, A. Positions are screen pixels;
// uv0 runs 0..1 across the rectangle (x right, y up) and places the picture and the rounded shape.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color32&) const = default;
};

struct UiVertex {
  Vector3 position{0, 0, 0};
  Vector3 normal{0, 0, 0};
  Vector4 tangent{0, 0, 0, 0};
  Color32 color{};
  Vector4 uv0{0, 0, 0, 0};
  Vector4 uv1{0, 0, 0, 0};
  Vector4 uv2{0, 0, 0, 0};
  Vector4 uv3{0, 0, 0, 0};
};

// The builder handed to a modifier: the image's vertices as a triangle stream.
class UiVertexHelper {
 public:
  void Clear() { stream.clear(); }
  int CurrentVertCount() const { return static_cast<int>(stream.size()); }
  void GetUIVertexStream(std::vector<UiVertex>& out) const { out = stream; }
  void AddUIVertexTriangleStream(const std::vector<UiVertex>& more) {
    stream.insert(stream.end(), more.begin(), more.end());
  }
  const std::vector<UiVertex>& Stream() const { return stream; }

 private:
  std::vector<UiVertex> stream;
};

// A component that implements this, on the object of an image, reworks the image's stream every
// time the image is drawn.
class UiMeshModifier {
 public:
  virtual ~UiMeshModifier() = default;
  virtual void ModifyMesh(UiVertexHelper& helper) = 0;
};

Color32 ToColor32(const Color& c);

}  // namespace engine
