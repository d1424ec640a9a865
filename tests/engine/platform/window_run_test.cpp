// Windowed runs need a display; without one (plain ctest on a server) these tests skip. The
// screenshot script runs them under Xvfb.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/window_run.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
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

std::string TempPng(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

class WindowRun : public testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp keeps the test body from running, so no window is asked for without a
    // display.
    if (!HasDisplay())
      GTEST_SKIP() << "no display";
  }
  EngineDef Def() {
    EngineDef def;
    def.headless = false;
    def.echoLog = false;
    return def;
  }
};

TEST_F(WindowRun, ScreenshotShowsCameraMeshesAndInterface) {
  Engine engine(Def());
  SceneObject& cameraObject = engine.CreateObject("Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = {0.2f, 0.4f, 0.8f, 1};
  // The camera keeps its default heading along +z and shares the ball's height of 1, which puts
  // the ball on the middle row of the picture.
  cameraObject.GetTransform().localPosition = {0, 1, -6};
  engine.CreateObject("Light").AddComponent<Light>();
  SceneObject& ball = engine.CreateObject("Ball");
  ball.AddComponent<MeshRenderer>().mesh = "Sphere";
  ball.GetComponent<MeshRenderer>()->GetMaterial().color = {1, 0.1f, 0.1f, 1};
  ball.GetTransform().localPosition = {1.5f, 1, 0};
  ball.GetTransform().localScale = {2, 2, 2};

  SceneObject& canvasObject = engine.CreateObject("Canvas");
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>();
  SceneObject& bar = engine.CreateObject("Bar", &canvasObject.GetTransform());
  auto& rect = bar.AddComponent<RectTransform>();
  // Both anchors sit on the parent's top edge and span its width. With the pivot on the top edge
  // too, the bar hangs down 300 units, and the 0 in sizeDelta adds nothing to the width.
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  rect.sizeDelta = {0, 300};
  bar.AddComponent<Image>().color = {0.1f, 0.8f, 0.2f, 1};
  SceneObject& label = engine.CreateObject("Label", &bar.GetTransform());
  auto& labelRect = label.AddComponent<RectTransform>();
  // Anchors in opposite corners with no extra size make the label fill the bar.
  labelRect.anchorMin = {0, 0};
  labelRect.anchorMax = {1, 1};
  labelRect.sizeDelta = {0, 0};
  auto& text = label.AddComponent<Text>();
  text.text = "LEVEL 001";
  text.fontSize = 120;
  text.bold = true;

  WindowRunDef run;
  run.screenshotPath = TempPng("stadium_window_run_test.png");
  run.screenshotAt = 0.05f;
  run.audio = false;
  // The call returns once the screenshot has ended the run, so the file can be read afterwards.
  ASSERT_EQ(RunWindowed(engine, run), 0);
  EXPECT_EQ(engine.QuitReason(), "screenshot");

  Picture picture;
  ASSERT_TRUE(picture.Load(run.screenshotPath));
  ASSERT_EQ(picture.width, 414);
  ASSERT_EQ(picture.height, 736);
  // The bar across the top, the sky colour below it, the ball on the screen's right (+x).
  const Rgb barColor = picture.At(10, 10);
  // The bounds are loose: 0.8 green is about 204 of 255 and 0.1 red about 26.
  EXPECT_GT(barColor.g, 150);
  EXPECT_LT(barColor.r, 60);
  const Rgb sky = picture.At(10, 500);
  EXPECT_GT(sky.b, 150);
  // 207 and 368 are half of 414 and 736, so this samples 80 pixels right of the centre. The ball
  // is lit, so its red bound leaves room for shading; low blue tells it from the sky.
  const Rgb ballColor = picture.At(207 + 80, 368);
  EXPECT_GT(ballColor.r, 120);
  EXPECT_LT(ballColor.b, 80);
  // The text is white on the bar somewhere in its middle row.
  int white = 0;
  // The whole row is scanned because where the letters fall depends on the font.
  for (int x = 0; x < 414; ++x) {
    const Rgb c = picture.At(x, 50);
    if (c.r > 200 && c.g > 200 && c.b > 200)
      ++white;
  }
  EXPECT_GT(white, 10);
}

}  // namespace
}  // namespace engine
