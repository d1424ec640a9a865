// The interface's picture of what stays the same, in a real window (skipped without a display;
// `make test` runs it under Xvfb): a frame that blends it in, with a shape moving under the still
// ones and one moving over them, shows what the same interface drawn whole shows; and where the
// picture goes among the shapes, without a window.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/window_run.h"
#include "engine/render/camera.h"
#include "engine/render/gl/interface_layer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "support/window_picture.h"

namespace engine {
namespace {

using testing_support::CountDiffering;
using testing_support::HasDisplay;
using testing_support::Picture;
using testing_support::ScreenshotRun;

// A command covering [x0, x1) x [y0, y1).
UiCommand Shape(float x0, float y0, float x1, float y1) {
  UiCommand c;
  for (const auto& [x, y] : {std::pair{x0, y0}, {x0, y1}, {x1, y1}, {x1, y1}, {x1, y0}, {x0, y0}})
    c.vertices.push_back({x, y, 0, 0, 255, 255, 255, 255});
  return c;
}

TEST(InterfacePicturePlace, ThePictureGoesAfterWhatWasUnderItsShapesAndBeforeWhatWasOver) {
  const UiCommand a = Shape(0, 0, 10, 10), b = Shape(20, 0, 30, 10), over = Shape(5, 5, 25, 8),
                  apart = Shape(50, 50, 60, 60);
  struct Case {
    const char* name;
    std::vector<UiCommand> commands;
    std::vector<int> held;
    int place;
  };
  const Case cases[] = {
      {"all held", {a, b}, {0, 1}, 0},
      {"a moving shape over both goes after the picture", {a, b, over}, {0, 1}, 0},
      {"one under both goes before it", {over, a, b}, {1, 2}, 1},
      {"one apart from them goes anywhere", {a, apart, b}, {0, 2}, 0},
      {"one between two it overlaps has no place", {a, over, b}, {0, 2}, -1},
      {"a shape that shows nothing is no obstacle", {a, Shape(5, 5, 5, 5), b}, {0, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<InterfaceLayer::PixelRect> bounds;
    for (int h : c.held) {
      InterfaceLayer::PixelRect r{};
      ASSERT_TRUE(InterfaceLayer::Bounds(c.commands[h], 100, 100, r));
      bounds.push_back(r);
    }
    EXPECT_EQ(InterfaceLayer::PlaceOf(c.held, bounds, c.commands, 100, 100), c.place);
  }
}

// Moves its image right every frame, and tells where it put it.
class Drift : public Component {
 public:
  Vector2* told = nullptr;
  void OnFrame() override {
    auto* rect = Object().GetComponent<RectTransform>();
    rect->anchoredPosition.x += 4;
    *told = rect->anchoredPosition;
  }
};

struct Drifted {
  Vector2 under{-400, 100}, over{-400, -100};
};

Image& AddImage(Engine& engine, Transform& parent, const char* name, Vector2 at, Vector2 size,
                Color color) {
  SceneObject& object = engine.CreateObject(name, &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  auto& image = object.AddComponent<Image>();
  image.color = color;
  return image;
}

// See-through and rounded still shapes overlapping each other across the middle, a shape drifting
// under them and one drifting over them; `moved`, when given, has those drift.
std::string Shoot(const char* name, float at, const Drifted& from, Drifted* moved) {
  EngineDef def;
  def.headless = false;
  def.echoLog = false;
  Engine engine(def);
  engine.CreateObject("Camera").AddComponent<Camera>().backgroundColor = {0.1f, 0.2f, 0.3f, 1};
  SceneObject& canvasObject = engine.CreateObject("Canvas");
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>();
  Transform& canvas = canvasObject.GetTransform();
  SceneObject& under =
      AddImage(engine, canvas, "Under", from.under, {200, 200}, {0, 1, 0, 1}).Object();
  AddImage(engine, canvas, "Pane", {0, 0}, {900, 500}, {1, 1, 1, 0.5f}).cornerRadius = 40;
  AddImage(engine, canvas, "Disc", {100, 50}, {300, 300}, {1, 0, 0, 0.7f}).circle = true;
  SceneObject& over =
      AddImage(engine, canvas, "Over", from.over, {200, 200}, {0, 0, 1, 0.8f}).Object();
  if (moved) {
    under.AddComponent<Drift>().told = &moved->under;
    over.AddComponent<Drift>().told = &moved->over;
  }
  WindowRunDef run = ScreenshotRun(name, at);
  EXPECT_EQ(RunWindowed(engine, run), 0);
  return run.screenshotPath;
}

TEST(InterfacePicture, AFrameThatBlendsInThePictureOfTheStillShapesShowsWhatDrawingThemShows) {
  if (!HasDisplay())
    GTEST_SKIP() << "no display";
  Drifted end;
  const std::string late = Shoot("stadium_interface_picture_late.png", 0.5f, {}, &end);
  ASSERT_GT(end.over.x, -300) << "the shapes did not drift";
  // The same places in a first frame, drawn whole.
  const std::string first = Shoot("stadium_interface_picture_whole.png", 0, end, nullptr);
  Picture a, b;
  ASSERT_TRUE(a.Load(late));
  ASSERT_TRUE(b.Load(first));
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  // Blended in once instead of shape by shape: a level of rounding at most.
  const int differing = CountDiffering(a, b, 2);
  EXPECT_EQ(differing, 0) << differing << " pixels differ";
}

}  // namespace
}  // namespace engine
