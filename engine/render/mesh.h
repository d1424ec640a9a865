#pragma once
// Triangle meshes: the built-in shapes and meshes made by components (a water grid, say).
//
// Winding: a triangle's front is where cross(b - a, c - a) points, which on screen (see camera.h)
// is the side from which its corners run clockwise. RecalculateNormals follows the same rule.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;  // object space, world units
  std::vector<Vector3> normals;   // one per vertex, or empty
  std::vector<Vector2> uv;        // one per vertex, or empty
  std::vector<Vector4> tangents;  // one per vertex, or empty
  std::vector<int> triangles;     // three vertex indices each
  Vector3 boundsMin{0, 0, 0};
  Vector3 boundsMax{0, 0, 0};

  void SetVertices(std::vector<Vector3> v) {
    vertices = std::move(v);
    Changed();
  }
  void SetTriangles(std::vector<int> t) {
    triangles = std::move(t);
    Changed();
  }
  void SetUv(std::vector<Vector2> v) {
    uv = std::move(v);
    Changed();
  }
  void SetTangents(std::vector<Vector4> v) {
    tangents = std::move(v);
    Changed();
  }
  void RecalculateBounds();
  // Smooth normals: each vertex gets the normalised sum of its triangles' area-weighted normals.
  void RecalculateNormals();

  // Grows with every change, so a drawing cache knows when to upload again.
  std::uint64_t Version() const { return version; }
  void Changed() { ++version; }

 private:
  std::uint64_t version = 1;
};

enum class PrimitiveShape { Sphere, Box, Capsule, Cylinder, Plane, Quad };

// The built-in shapes, centred on the origin: a sphere 1 across, a box 1 on each side, a capsule
// and a cylinder 1 across and 2 tall along y, a plane 10 by 10 on x-z facing up, a quad 1 by 1 on
// x-y facing -z. Made once and shared. This is the finest detail: the sphere, the capsule and the
// cylinder are 32 segments round.
std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveShape shape);

// The same shape with the detail its size on the screen shows: `pixelRadius` is the radius of its
// round part as drawn, in pixels. A round shape gets the fewest segments round (down to 6) whose
// outline stays within a quarter of a pixel of a true circle, and never more than PrimitiveMesh's;
// the others have their one mesh. A spectator's finger is a few dozen triangles, the ball up close
// a thousand.
std::shared_ptr<const Mesh> PrimitiveMeshForSize(PrimitiveShape shape, float pixelRadius);
// The segments round that PrimitiveMeshForSize gives a round shape of that radius.
int PrimitiveSegmentsForSize(float pixelRadius);
// Which shape `mesh` is, when it is one of PrimitiveMesh's (its finest detail); false otherwise.
bool FindPrimitiveShape(const Mesh& mesh, PrimitiveShape& shape);

// "Sphere", "Box" (or "Cube"), "Capsule", "Cylinder", "Plane", "Quad"; false for other names.
bool PrimitiveShapeFromName(const std::string& name, PrimitiveShape& shape);

}  // namespace engine
