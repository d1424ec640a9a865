/*
 * Checks the screen rectangles worked out from anchors, pivot, position and size, and the scale a
 * canvas takes from the screen size. Each test loads its scene once, then changes the screen size
 * and reads the results straight away, without running a frame in between.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "ui_scene.h"

namespace engine::test_support {
namespace {

using json = engine::Json;

class RectTransforms : public ProjectFixture {};

// A hundredth of a pixel is allowed, since a scale such as 1/3 is not exact in floating point.
void ExpectRect(const ScreenRect& r, const ScreenRect& e) {
  EXPECT_NEAR(r.x, e.x, 1e-2f);
  EXPECT_NEAR(r.y, e.y, 1e-2f);
  EXPECT_NEAR(r.width, e.width, 1e-2f);
  EXPECT_NEAR(r.height, e.height, 1e-2f);
}

TEST_F(RectTransforms, RectanglesAtTheDesignResolutionAndScaledToOtherScreens) {
  struct Case {
    const char* name;
    RectJson rect;
    ScreenRect atDesign;  // 1242 x 2208
  };
  // Rectangles are given by their lower left corner, with y going up. The size is added to the
  // span between the anchors: StretchedAcross is 1242 - 42 = 1200 wide, and its y is 0.25 * 2208 +
  // 30 = 582.
  const Case cases[] = {
      {"Centre", {}, {571, 1054, 100, 100}},
      {"BottomLeft", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}}, {10, 20, 200, 100}},
      {"TopRight", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}}, {1032, 2088, 200, 100}},
      {"Stretched", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}}, {50, 100, 1142, 2008}},
      {"TopEdgePivot",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}},
       {621, 1054, 100, 50}},
      {"StretchedAcross",
       {{0, 0.25f}, {1, 0.25f}, {0.5f, 0}, {0, 30}, {-42, 80}},
       {21, 582, 1200, 80}},
  };
  // Filled in the order of cases, so index 3 below is Stretched; a case inserted ahead of it
  // shifts that index.
  json children = json::array();
  for (const Case& c : cases)
    children.push_back({{"name", c.name}, {"components", {RectTransformJson(c.rect)}}});
  // A child inside the stretched one: its parent's rectangle, not the screen's.
  children[3]["children"] = {
      {{"name", "Inner"},
       {"components", {RectTransformJson({{0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}})}}}};
  AddScene("00_ui.json", json::array({CanvasJson("Canvas", children)}));
  Start();

  struct Screen {
    int width, height;
    float scale;
  };
  // These screens share the design's proportions, so width and height ask for the same scale: 414
  // / 1242 = 736 / 2208 = 1/3.
  for (const Screen s :
       {Screen{1242, 2208, 1}, Screen{621, 1104, 0.5f}, Screen{414, 736, 1.0f / 3}}) {
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    engine->SetScreenSize(s.width, s.height);
    EXPECT_NEAR(Get<Canvas>("/Canvas")->ScaleFactor(), s.scale, 1e-5f);
    ExpectRect(Get<RectTransform>("/Canvas")->Rect(),
               {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)});
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ExpectRect(Get<RectTransform>(std::string("/Canvas/") + c.name)->Rect(),
                 {c.atDesign.x * s.scale, c.atDesign.y * s.scale, c.atDesign.width * s.scale,
                  c.atDesign.height * s.scale});
    }
    ExpectRect(Get<RectTransform>("/Canvas/Stretched/Inner")->Rect(),
               {55 * s.scale, 105 * s.scale, 10 * s.scale, 10 * s.scale});
  }
}

TEST_F(RectTransforms, CanvasScaleBlendsWidthAndHeight) {
  AddScene("00_ui.json", json::array({CanvasJson("Canvas", json::array())}));
  Start();
  Canvas& canvas = *Get<Canvas>("/Canvas");
  // Twice as wide and half as high as the design.
  engine->SetScreenSize(2484, 1104);
  struct Case {
    float match, scale;
  };
  // Width asks for 2484 / 1242 = 2 and height for 1104 / 2208 = 0.5. Halfway the scale is 1, the
  // square root of 2 * 0.5; a plain average would give 1.25.
  for (const Case c : {Case{0, 2}, Case{1, 0.5f}, Case{0.5f, 1}}) {
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f) << "match " << c.match;
  }
}

}  // namespace
}  // namespace engine::test_support
