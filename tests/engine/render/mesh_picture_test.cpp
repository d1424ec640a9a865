// Meshes in a real window's picture (skipped without a display; `make test` runs it under Xvfb):
// renderers sharing a mesh are drawn together, each in its own place and colour; a mirrored one
// still shows its outside; a see-through one blends over what is behind it.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/window_run.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "support/window_picture.h"

namespace engine {
namespace {

using testing_support::HasDisplay;
using testing_support::Near;
using testing_support::Picture;
using testing_support::Rgb;
using testing_support::ScreenshotRun;

TEST(MeshPicture, SharedMeshesKeepTheirColoursMirroredShowTheirOutsideAndSeeThroughBlends) {
  if (!HasDisplay())
    GTEST_SKIP() << "no display";
  EngineDef def;
  def.headless = false;
  def.echoLog = false;
  Engine engine(def);
  auto& camera = engine.CreateObject("Camera").AddComponent<Camera>();
  camera.backgroundColor = {0, 0, 0, 1};
  engine.CreateObject("Light").AddComponent<Light>();
  Material unlit;
  unlit.unlit = true;
  auto box = [&](const char* name, Vector3 at, Color color, bool flat) -> Transform& {
    SceneObject& o = engine.CreateObject(name);
    o.GetTransform().localPosition = at;
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = "Box";
    if (flat)
      r.material = &unlit;
    r.color = color;
    return o.GetTransform();
  };
  box("Red", {-1.5f, 1, 10}, {1, 0, 0, 1}, true);
  box("Green", {0, 1, 10}, {0, 1, 0, 1}, true);
  box("Blue", {1.5f, 1, 10}, {0, 0, 1, 1}, true);
  box("Veil", {-1.2f, 0.8f, 8}, {1, 1, 1, 0.5f}, true).localScale = {0.5f, 0.5f, 0.1f};
  box("Plain", {-1, -1, 10}, {0.8f, 0.8f, 0.8f, 1}, false);
  box("Mirrored", {1, -1, 10}, {0.8f, 0.8f, 0.8f, 1}, false).localScale = {-1, 1, 1};

  WindowRunDef run = ScreenshotRun("stadium_mesh_picture_test.png", 0);
  ASSERT_EQ(RunWindowed(engine, run), 0);
  Picture p;
  ASSERT_TRUE(p.Load(run.screenshotPath));
  const Matrix4 toClip = camera.ProjectionMatrix() * camera.ViewMatrix();
  // The pixel a point of the world shows at, a little inside a box's front face.
  auto at = [&](Vector3 world) {
    const Vector4 clip = toClip * Vector4(world, 1);
    const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(p.width));
    const int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(p.height));
    return p.At(x, y);
  };
  struct Case {
    const char* name;
    Vector3 point;
    Rgb colour;
  };
  const Case cases[] = {{"red", {-1.8f, 1.3f, 9.5f}, {255, 0, 0}},
                        {"green", {0, 1, 9.5f}, {0, 255, 0}},
                        {"blue", {1.5f, 1, 9.5f}, {0, 0, 255}},
                        {"half a white veil over the red", {-1.2f, 0.8f, 7.9f}, {255, 128, 128}},
                        {"between the boxes, the background", {-0.75f, 1, 9.5f}, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rgb got = at(c.point);
    EXPECT_TRUE(Near(got, c.colour, 3)) << got.r << "," << got.g << "," << got.b;
  }
  // The mirrored box's face to the camera is lit as the plain one's, not as its far side would be.
  const Rgb plain = at({-1, -1, 9.5f}), mirrored = at({1, -1, 9.5f});
  EXPECT_GT(plain.r, 40);
  EXPECT_TRUE(Near(mirrored, plain, 3)) << mirrored.r << " against " << plain.r;
}

}  // namespace
}  // namespace engine
