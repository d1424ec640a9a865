// Sprites in a real window's picture (skipped without a display; `make test` runs it under Xvfb):
// a quad of its size in the world, tinted, blended over what is behind it, turned to the camera
// when asked.
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/window_run.h"
#include "engine/render/camera.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_renderer.h"
#include "support/window_picture.h"

namespace engine {
namespace {

using testing_support::HasDisplay;
using testing_support::Near;
using testing_support::Picture;
using testing_support::Rgb;
using testing_support::ScreenshotRun;

// A blue sky and one sprite 5 units in front of the camera, 2 units wide and tall.
Picture Draw(const std::function<void(SpriteRenderer&)>& setUp) {
  EngineDef def;
  def.headless = false;
  def.echoLog = false;
  def.assetsDir = STADIUM_SOURCE_ASSETS_DIR;
  Engine engine(def);
  engine.CreateObject("Camera").AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
  SceneObject& object = engine.CreateObject("Sprite");
  object.GetTransform().SetPosition({0, 0, 5});
  auto& sprite = object.AddComponent<SpriteRenderer>();
  sprite.size = {2, 2};
  sprite.color = {1, 0, 0, 1};
  setUp(sprite);

  WindowRunDef run = ScreenshotRun("stadium_sprite_picture_test.png", 0);
  Picture picture;
  EXPECT_EQ(RunWindowed(engine, run), 0);
  picture.Load(run.screenshotPath);
  return picture;
}

TEST(SpritePicture, ASpriteShowsTintedAtItsSizeAndBlendsOverTheSky) {
  const Rgb sky{0, 0, 255};
  struct Case {
    const char* name;
    std::function<void(SpriteRenderer&)> setUp;
    Rgb middle;
    bool coversQuarterWidth;  // 2 units at 5 units' distance reach past a quarter of the width
  };
  const Case cases[] = {
      {"opaque", [](SpriteRenderer&) {}, {255, 0, 0}, true},
      {"half clear", [](SpriteRenderer& s) { s.color.a = 0.5f; }, {128, 0, 128}, true},
      {"edge on to the camera",
       [](SpriteRenderer& s) {
         s.GetTransform().SetLocalEulerAngles({0, 90, 0});
       },
       sky, false},
      {"edge on but facing the camera",
       [](SpriteRenderer& s) {
         s.GetTransform().SetLocalEulerAngles({0, 90, 0});
         s.facesCamera = true;
       },
       {255, 0, 0},
       true},
      {"a picture",
       [](SpriteRenderer& s) {
         s.sprite = "ui/title.png";
         s.color = {1, 1, 1, 1};
       },
       {-1, -1, -1},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!HasDisplay())
      GTEST_SKIP() << "no display";
    const Picture p = Draw(c.setUp);
    ASSERT_EQ(p.width, 414);
    const Rgb middle = p.At(207, 368);
    if (c.middle.r >= 0) {
      EXPECT_TRUE(Near(middle, c.middle, 4)) << middle.r << "," << middle.g << "," << middle.b;
    } else {
      EXPECT_FALSE(Near(middle, sky, 4)) << "the picture is drawn";
    }
    EXPECT_EQ(!Near(p.At(207 - 414 / 8, 368), sky, 4), c.coversQuarterWidth);
    EXPECT_TRUE(Near(p.At(5, 5), sky, 4)) << "outside the quad, the sky";
  }
}

}  // namespace
}  // namespace engine
