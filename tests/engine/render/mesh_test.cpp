/*
 * Checks the built-in shapes' geometry, the rebuilding of normals, the camera's mapping to the
 * screen and materials owned by one renderer, all by numbers and without a picture. The tests lean
 * on one winding rule: cross(b - a, c - a) points out of the surface. The shape tests hold the
 * meshes to it, and the camera tests then show that such a face, turned to the viewer, runs
 * clockwise on screen. Changing the winding, the handedness or the projection on one side alone
 * breaks that agreement.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

const std::pair<const char*, PrimitiveShape> kShapes[] = {
    {"Sphere", PrimitiveShape::Sphere},   {"Box", PrimitiveShape::Box},
    {"Capsule", PrimitiveShape::Capsule}, {"Cylinder", PrimitiveShape::Cylinder},
    {"Plane", PrimitiveShape::Plane},     {"Quad", PrimitiveShape::Quad}};

// Each triangle's front (cross(b - a, c - a)) must agree with its corners' normals, or culling
// would hide the outside of the shape; at every detail.
TEST(PrimitiveMesh, EveryTriangleFacesAlongItsNormals) {
  for (const auto& [name, shape] : kShapes) {
    for (const float pixelRadius : {1.0f, 4.0f, 12.0f, 40.0f, 1000.0f}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(pixelRadius) + " px");
      const auto mesh = PrimitiveMeshForSize(shape, pixelRadius);
      // Normals are looked up by vertex index below, so a shorter list would be read past its end;
      // hence an assert that stops the test.
      ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
      ASSERT_EQ(mesh->triangles.size() % 3, 0u);
      int faced = 0;
      for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
        const int a = mesh->triangles[i], b = mesh->triangles[i + 1], c = mesh->triangles[i + 2];
        const Vector3 face = glm::cross(mesh->vertices[b] - mesh->vertices[a],
                                        mesh->vertices[c] - mesh->vertices[a]);
        // The cross product's length is twice the triangle's area, so a collapsed triangle has no
        // direction to compare.
        if (glm::length(face) < 1e-7f)
          continue;  // the sphere's poles
        // The sum needs no normalising, as only the sign of the dot product is tested.
        const Vector3 n = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
        EXPECT_GT(glm::dot(face, n), 0) << "triangle " << i / 3;
        ++faced;
      }
      // Without this, a mesh that is empty or wholly collapsed would pass with nothing checked.
      EXPECT_GT(faced, 0);
    }
  }
}

TEST(PrimitiveMesh, SizesAreTheUsualUnitShapes) {
  struct Case {
    PrimitiveShape shape;
    Vector3 min, max;
  };
  // Capsule and cylinder are 2 tall and 1 wide, the plane is 10 by 10 and flat in y, the quad is
  // flat in z.
  const Case cases[] = {{PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                        {PrimitiveShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                        {PrimitiveShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                        {PrimitiveShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                        {PrimitiveShape::Plane, {-5, 0, -5}, {5, 0, 5}},
                        {PrimitiveShape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}};
  for (const Case& c : cases) {
    const auto mesh = PrimitiveMesh(c.shape);
    SCOPED_TRACE(mesh->name);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(mesh->boundsMin[k], c.min[k], 1e-3f);
      EXPECT_NEAR(mesh->boundsMax[k], c.max[k], 1e-3f);
    }
  }
}

TEST(Mesh, RecalculateNormalsSkipsTrianglesWithBadIndices) {
  Mesh mesh;
  // A grid cell as a water surface builds it: (0,0,0) (0,0,1) (1,0,0) faces up.
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  // The first triangle is good: cross((0,0,1), (1,0,0)) = (0,1,0). The others use index 7, past
  // the three vertices, and index -1, and must be skipped whole. The good one touches all three
  // vertices, so each normal still comes out as straight up.
  mesh.SetTriangles({0, 2, 1, 0, 7, 1, -1, 0, 1});
  mesh.RecalculateNormals();
  ASSERT_EQ(mesh.normals.size(), 3u);
  for (const Vector3& n : mesh.normals)
    EXPECT_NEAR(n.y, 1, 1e-6f);
}

class CameraProjection : public testing::Test {
 protected:
  // Must stay declared above the camera, which is created from it: members are initialised in the
  // order they are declared. MakeDef is static, so it needs nothing of the half-built fixture.
  Engine engine{MakeDef()};
  static EngineDef MakeDef() {
    EngineDef def;
    def.echoLog = false;
    return def;
  }
  Camera& camera = engine.CreateObject("Camera").AddComponent<Camera>();

  // Divides by w to get screen coordinates from -1 to 1 with y up. Nothing guards against w being
  // 0, so pass points in front of the camera.
  Vector2 ToScreen(const Vector3& world) {
    const Vector4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vector4(world, 1);
    return {clip.x / clip.w, clip.y / clip.w};
  }
};

TEST_F(CameraProjection, ScreenRightIsTheCamerasPlusX) {
  EXPECT_GT(ToScreen({1, 0, 5}).x, 0);
  EXPECT_LT(ToScreen({-1, 0, 5}).x, 0);
  EXPECT_GT(ToScreen({0, 1, 5}).y, 0);
  camera.GetTransform().SetEulerAngles({0, 90, 0});  // now looking along +x; its right is -z
  EXPECT_GT(ToScreen({5, 0, -1}).x, 0);
}

// The renderer culls with clockwise fronts; the face of a box turned to the camera must come out
// clockwise on screen (negative signed area with y up).
TEST_F(CameraProjection, FacesTowardTheCameraRunClockwiseOnScreen) {
  const auto box = PrimitiveMesh(PrimitiveShape::Box);
  int towards = 0;
  for (size_t i = 0; i < box->triangles.size(); i += 3) {
    const int a = box->triangles[i], b = box->triangles[i + 1], c = box->triangles[i + 2];
    // Puts the box's near face at z = 3.5 and its far one at 4.5, both ahead of the camera.
    const Vector3 offset{0, 0, 4};
    const Vector2 pa = ToScreen(box->vertices[a] + offset),
                  pb = ToScreen(box->vertices[b] + offset),
                  pc = ToScreen(box->vertices[c] + offset);
    // Twice the signed area: (0,0), (0,1), (1,0) runs clockwise and gives 0 * 0 - 1 * 1 = -1.
    const float area = (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
    // The first corner's normal stands for the whole face. The four side faces have z near 0 and
    // match neither branch.
    if (box->normals[a].z < -0.5f) {
      EXPECT_LT(area, 0);
      ++towards;
    } else if (box->normals[a].z > 0.5f) {
      EXPECT_GT(area, 0);
    }
  }
  // The near face is one square, so two triangles; this also proves the branch above was reached.
  EXPECT_EQ(towards, 2);
}

TEST(MeshRenderer, OwnMaterialChangesThisRendererAlone) {
  EngineDef def;
  def.echoLog = false;
  Engine engine{def};
  Material shared;
  shared.color = {0.2f, 0.4f, 0.6f, 1};
  auto& a = engine.CreateObject("A").AddComponent<MeshRenderer>();
  auto& b = engine.CreateObject("B").AddComponent<MeshRenderer>();
  a.material = &shared;
  b.material = &shared;
  // Writing through GetMaterial must give this renderer a material of its own; a write to the
  // shared one would recolour the other renderer too.
  a.GetMaterial().color = {1, 0, 0, 1};
  EXPECT_EQ(a.DrawnColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(b.DrawnColor(), (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(shared.color, (Color{0.2f, 0.4f, 0.6f, 1}));
}

}  // namespace
}  // namespace engine
