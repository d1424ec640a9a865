#include "engine/render/mesh_detail.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// How far the sphere's equator, drawn at `pixelRadius`, falls inside a true circle, in pixels:
// the middle of a chord between two neighbouring vertices.
float EquatorMissPixels(const Mesh& sphere, float pixelRadius) {
  float worst = 0;
  for (size_t i = 0; i + 1 < sphere.vertices.size(); ++i) {
    const Vector3 a = sphere.vertices[i], b = sphere.vertices[i + 1];
    if (std::abs(a.y) > 1e-5f || std::abs(b.y) > 1e-5f)
      continue;
    const float middle = glm::length(Vector2(a.x + b.x, a.z + b.z) * 0.5f);
    worst = std::max(worst, (0.5f - middle) * 2 * pixelRadius);
  }
  return worst;
}

// A sphere's outline stays within a quarter of a pixel of a circle at every size below the one
// where the finest mesh takes over, with fewer triangles the smaller it is drawn.
TEST(PrimitiveMeshForSize, OutlineWithinAQuarterPixelAndCoarserWhenSmaller) {
  size_t previous = 0;
  for (const float pixelRadius : {0.1f, 1.0f, 3.0f, 8.0f, 20.0f, 30.0f, 50.0f, 120.0f}) {
    SCOPED_TRACE(pixelRadius);
    const auto sphere = PrimitiveMeshForSize(PrimitiveShape::Sphere, pixelRadius);
    EXPECT_GE(sphere->triangles.size(), previous);
    previous = sphere->triangles.size();
    if (sphere != PrimitiveMesh(PrimitiveShape::Sphere)) {
      EXPECT_LE(EquatorMissPixels(*sphere, pixelRadius), 0.25f);
    }
  }
  EXPECT_EQ(PrimitiveMeshForSize(PrimitiveShape::Sphere, 1e6f),
            PrimitiveMesh(PrimitiveShape::Sphere));
  EXPECT_LT(PrimitiveMeshForSize(PrimitiveShape::Capsule, 2)->triangles.size() * 8,
            PrimitiveMesh(PrimitiveShape::Capsule)->triangles.size());
  // Flat shapes have the one mesh; a size that is no number gets the coarsest.
  EXPECT_EQ(PrimitiveMeshForSize(PrimitiveShape::Box, 1), PrimitiveMesh(PrimitiveShape::Box));
  EXPECT_EQ(PrimitiveSegmentsForSize(std::nanf("")), 6);
}

TEST(PrimitiveMeshForSize, OnlyTheFinestMeshesAreKnownAsShapes) {
  PrimitiveShape shape = PrimitiveShape::Box;
  EXPECT_TRUE(FindPrimitiveShape(*PrimitiveMesh(PrimitiveShape::Cylinder), shape));
  EXPECT_EQ(shape, PrimitiveShape::Cylinder);
  EXPECT_FALSE(FindPrimitiveShape(*PrimitiveMeshForSize(PrimitiveShape::Cylinder, 2), shape));
  EXPECT_FALSE(FindPrimitiveShape(Mesh{}, shape));
  // A mesh made in code is drawn as it is.
  const auto made = std::make_shared<const Mesh>();
  EXPECT_EQ(MeshAtShownDetail(made, Matrix4(1), Matrix4(1), Matrix4(1), 100), made);
}

TEST(ShownPixelRadius, GrowsWithScaleAndNearnessAndIsEndlessAtTheCamera) {
  const float height = 736;
  const Matrix4 projection = glm::perspective(glm::radians(60.0f), 414.0f / 736, 0.3f, 1000.0f);
  const Matrix4 view(1);  // looking down -z from the origin
  auto at = [](float distance, float scale) {
    return glm::scale(glm::translate(Matrix4(1), Vector3(0, 0, -distance)), Vector3(scale));
  };
  const float perUnit = 1 / std::tan(glm::radians(30.0f)) * height / 2;
  EXPECT_NEAR(ShownPixelRadius(at(10, 1), view, projection, height), 0.5f * perUnit / 9.5f, 1e-3f);
  EXPECT_NEAR(ShownPixelRadius(at(10, 2), view, projection, height), 1.0f * perUnit / 9.0f, 1e-3f);
  EXPECT_TRUE(std::isinf(ShownPixelRadius(at(0.2f, 1), view, projection, height)));
  EXPECT_TRUE(std::isinf(ShownPixelRadius(at(-5, 1), view, projection, height)));
  // Orthographic: the same at any distance.
  const Matrix4 ortho = glm::ortho(-2.8f, 2.8f, -5.0f, 5.0f, 0.3f, 1000.0f);
  EXPECT_NEAR(ShownPixelRadius(at(3, 1), view, ortho, height), 0.5f / 5 * height / 2, 1e-3f);
  EXPECT_NEAR(ShownPixelRadius(at(300, 1), view, ortho, height), 0.5f / 5 * height / 2, 1e-3f);
}

}  // namespace
}  // namespace engine
