// How the interface draws graphics that cover the frame or cannot be seen, checked in the picture
// of a real window (skipped without a display; the screenshot script runs it under Xvfb). A flat,
// opaque full-frame image may be drawn as a clear; anything else that covers the frame must still
// blend, shade or round as drawn.
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/window_run.h"
#include "engine/render/camera.h"
#include "engine/render/gl/mip_chain.h"
#include "engine/render/screenshot.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "support/window_picture.h"

namespace engine {
namespace {

using testing_support::HasDisplay;
using testing_support::Picture;
using testing_support::Rgb;
using testing_support::ScreenshotRun;

::testing::AssertionResult Near(const Rgb& got, const Rgb& want) {
  if (std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 &&
      std::abs(got.b - want.b) <= 3)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b
                                       << ", want " << want.r << "," << want.g << "," << want.b;
}

Image& AddImage(Engine& engine, Transform& parent, const char* name, Vector2 anchorMin,
                Vector2 anchorMax, Vector2 size, Color color) {
  SceneObject& object = engine.CreateObject(name, &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.sizeDelta = size;
  auto& image = object.AddComponent<Image>();
  image.color = color;
  return image;
}

// A blue sky from the camera, a red square in the middle, then the cover over the whole canvas,
// then a small black square at the top left over that.
Picture Draw(const std::function<void(Image& cover)>& setUp, float at = 0) {
  EngineDef def;
  def.headless = false;
  def.echoLog = false;
  Engine engine(def);
  SceneObject& cameraObject = engine.CreateObject("Camera");
  cameraObject.AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
  SceneObject& canvasObject = engine.CreateObject("Canvas");
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>();
  Transform& canvas = canvasObject.GetTransform();
  AddImage(engine, canvas, "Below", {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {1, 0, 0, 1});
  setUp(AddImage(engine, canvas, "Cover", {0, 0}, {1, 1}, {0, 0}, {1, 1, 1, 1}));
  AddImage(engine, canvas, "Above", {0, 1}, {0, 1}, {300, 300}, {0, 0, 0, 1});

  WindowRunDef run = ScreenshotRun("stadium_interface_cover_test.png", at);
  Picture picture;
  EXPECT_EQ(RunWindowed(engine, run), 0);
  picture.Load(run.screenshotPath);
  return picture;
}

class InterfaceCover : public testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay())
      GTEST_SKIP() << "no display";
  }
};

TEST_F(InterfaceCover, EachCoverShowsAsDrawnWithWhatIsAboveIt) {
  const Rgb sky{0, 0, 255}, red{255, 0, 0}, white{255, 255, 255}, black{0, 0, 0};
  struct Case {
    const char* name;
    std::function<void(Image&)> setUp;
    Rgb corner, middle, top, bottom;  // bottom right corner, centre, top and bottom middle
  };
  const Case cases[] = {
      {"flat and opaque", [](Image&) {}, white, white, white, white},
      {"half transparent",
       [](Image& i) { i.color.a = 0.5f; },
       {128, 128, 255},
       {255, 128, 128},
       {128, 128, 255},
       {128, 128, 255}},
      {"fully transparent", [](Image& i) { i.color.a = 0; }, sky, red, sky, sky},
      {"in a faded group", [](Image& i) { i.Object().AddComponent<CanvasGroup>().alpha = 0; }, sky,
       red, sky, sky},
      {"shaded to black at the top",
       [](Image& i) {
         i.gradientTop = {0, 0, 0, 1};
       },
       white,
       {128, 128, 128},
       {0, 0, 0},
       white},
      {"round", [](Image& i) { i.circle = true; }, sky, white, white, white},
      {"an inch short of the edge",
       [](Image& i) {
         i.Object().GetComponent<RectTransform>()->sizeDelta = {-60, 0};
       },
       sky, white, white, white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture p = Draw(c.setUp);
    ASSERT_EQ(p.width, 414);
    ASSERT_EQ(p.height, 736);
    EXPECT_TRUE(Near(p.At(412, 734), c.corner));
    EXPECT_TRUE(Near(p.At(207, 368), c.middle));
    EXPECT_TRUE(Near(p.At(207, 1), c.top));
    EXPECT_TRUE(Near(p.At(207, 734), c.bottom));
    EXPECT_TRUE(Near(p.At(10, 10), black));  // drawn after the cover, whatever it is
  }
}

// A picture is read at the size it is shown at: the title, twice the window's size, shows as its
// picture halved, the right way up, pixel for pixel.
TEST_F(InterfaceCover, APictureShowsAsItsHalvingAtHalfItsSize) {
  Picture title;
  ASSERT_TRUE(title.Load(std::string(STADIUM_SOURCE_ASSETS_DIR) + "/ui/title.png"));
  const MipLevel half =
      HalvePicture(title.rgb.data(), title.width, title.height, title.width * 3, 3);
  ASSERT_EQ(half.width, 414);
  ASSERT_EQ(half.height, 736);
  const Picture shown = Draw([](Image& i) { i.sprite = "ui/title.png"; });
  // All but the black square drawn over it at the top left.
  int differing = 0;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = y < 110 ? 110 : 0; x < shown.width; ++x) {
      const size_t at = (static_cast<size_t>(y) * half.width + x) * 3;
      if (!Near(shown.At(x, y), {half.pixels[at], half.pixels[at + 1], half.pixels[at + 2]}))
        ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace engine
