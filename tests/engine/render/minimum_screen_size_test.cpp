#include "engine/render/minimum_screen_size.h"

#include <gtest/gtest.h>

#include "engine/core/project_fixture.h"
#include "engine/render/camera.h"

namespace engine::test_support {
namespace {

// A ball of radius 0.05 under a look child: drawn at its own size while that is 4 pixels or more
// on a 414-wide screen (12 on a 1242-wide one), and scaled up to that beyond.
TEST(MinimumScreenSize, ScalesUpOnlyWhatWouldBeDrawnSmallerThanItsLeast) {
  struct Case {
    int width, height;
    float distance;
    float scale;  // the look's scale after a frame
  };
  // tan(30 deg) = 0.57735; a radius r at depth d spans 2r * height / (2d * 0.57735) pixels.
  const Case cases[] = {
      {414, 736, 5, 1},                                        // 12.7 px
      {414, 736, 32, 4.0f / (0.05f * 736 / (32 * 0.57735f))},  // 1.99 px
      {414, 736, 100, 4.0f / (0.05f * 736 / (100 * 0.57735f))},
      {1242, 2208, 100, 12.0f / (0.05f * 2208 / (100 * 0.57735f))},
      {414, 736, -3, 1},  // behind the camera
  };
  for (const Case& c : cases) {
    EngineDef def;
    def.echoLog = false;
    def.screenWidth = c.width;
    def.screenHeight = c.height;
    Engine engine(def);
    SceneObject& eye = engine.CreateObject("Camera");
    auto& camera = eye.AddComponent<Camera>();
    SceneObject& ball = engine.CreateObject("Ball");
    ball.GetTransform().localScale = Vector3(0.1f);
    ball.GetTransform().localPosition = {0, 0, c.distance};
    SceneObject& look = engine.CreateObject("Look");
    look.GetTransform().SetParent(&ball.GetTransform(), false);
    auto& floor = look.AddComponent<MinimumScreenSize>();
    floor.camera = &camera;
    engine.Frame(kFrame);
    SCOPED_TRACE(c.distance);
    EXPECT_NEAR(look.GetTransform().localScale.x, c.scale, 1e-3f * c.scale);
    if (c.scale > 1) {
      EXPECT_NEAR(MinimumScreenSize::PixelsAcross(camera, look.GetTransform().Position(),
                                                  0.05f * look.GetTransform().localScale.x),
                  4.0f * static_cast<float>(c.width) / 414, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace engine::test_support
