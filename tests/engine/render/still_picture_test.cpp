// The pictures of what stands still, in a real window (skipped without a display; `make test` runs
// it under Xvfb): a frame started from them, with what moved drawn over, shows what the same scene
// drawn whole shows, also once a mesh that was in the still one has moved away, and with a mesh
// that moves every third frame held in the slow one.
#include <cstdlib>
#include <string>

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
using testing_support::Picture;
using testing_support::Rgb;
using testing_support::ScreenshotRun;

// Moves its object along x every frame, and tells where it put it.
class Slide : public Component {
 public:
  Vector3* told = nullptr;
  void OnFrame() override {
    GetTransform().localPosition.x += 0.02f;
    *told = GetTransform().localPosition;
  }
};

// Puts its object elsewhere on its 30th frame, after standing still long enough to be held.
class MoveOnce : public Component {
 public:
  Vector3 to{0, 0, 0};
  Vector3* told = nullptr;
  void OnFrame() override {
    if (++frames == 30)
      GetTransform().localPosition = to;
    *told = GetTransform().localPosition;
  }

 private:
  int frames = 0;
};

// Moves its object up a little every third frame, as a crowd posed 20 times a second moves.
class Step3 : public Component {
 public:
  Vector3* told = nullptr;
  void OnFrame() override {
    if (++frames % 3 == 1)
      GetTransform().localPosition.y += 0.03f;
    *told = GetTransform().localPosition;
  }

 private:
  int frames = 0;
};

struct Placed {
  Vector3 ball, leaver, stepper;
};

// Builds the scene in `engine` with the moving boxes at `at`; `moved`, when given, has them
// moved, and gets where they were drawn last.
void BuildScene(Engine& engine, Material& unlit, const Placed& at, Placed* moved) {
  auto& camera = engine.CreateObject("Camera").AddComponent<Camera>();
  camera.backgroundColor = {0, 0, 0, 1};
  engine.CreateObject("Light").AddComponent<Light>();
  auto box = [&](const char* name, Vector3 place, Color color, bool flat) -> SceneObject& {
    SceneObject& o = engine.CreateObject(name);
    o.GetTransform().localPosition = place;
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = "Box";
    if (flat)
      r.material = &unlit;
    r.color = color;
    return o;
  };
  box("Back", {0, 0, 14}, {0.3f, 0.3f, 0.3f, 1}, false).GetTransform().localScale = {9, 9, 0.1f};
  box("Red", {-1.5f, 1, 10}, {1, 0, 0, 1}, true);
  box("Veil", {-1.2f, 0.8f, 8}, {1, 1, 1, 0.5f}, true).GetTransform().localScale = {0.5f, 0.5f,
                                                                                    0.1f};
  box("Plain", {-1, -1, 10}, {0.8f, 0.8f, 0.8f, 1}, false);
  box("Mirrored", {1, -1, 10}, {0.8f, 0.8f, 0.8f, 1}, false).GetTransform().localScale = {-1, 1, 1};
  SceneObject& ball = box("Ball", at.ball, {0, 0, 1, 1}, true);
  ball.GetTransform().localScale = {0.6f, 0.6f, 0.6f};
  SceneObject& leaver = box("Leaver", at.leaver, {0, 1, 0, 1}, true);
  SceneObject& stepper = box("Stepper", at.stepper, {1, 0.6f, 0, 1}, false);
  stepper.GetTransform().localScale = {0.5f, 0.5f, 0.5f};
  if (moved) {
    stepper.AddComponent<Step3>().told = &moved->stepper;
    ball.AddComponent<Slide>().told = &moved->ball;
    auto& mover = leaver.AddComponent<MoveOnce>();
    mover.to = {1.5f, 1.5f, 10};
    mover.told = &moved->leaver;
  }
}

std::string Shoot(Engine& engine, const char* name, float at) {
  WindowRunDef run = ScreenshotRun(name, at);
  EXPECT_EQ(RunWindowed(engine, run), 0);
  return run.screenshotPath;
}

TEST(StillPicture, AFrameFromThePictureOfWhatStandsStillShowsWhatTheSceneDrawnWholeShows) {
  if (!HasDisplay())
    GTEST_SKIP() << "no display";
  Material unlit;
  unlit.unlit = true;
  EngineDef def;
  def.headless = false;
  def.echoLog = false;
  // Held from the 8th frame; the leaver moves out of the picture at the 30th, and the frames
  // just after must not show it where it was.
  Engine played(def);
  LogCapture log(played.GetLog());
  Placed end;
  BuildScene(played, unlit, {{-2.5f, 0.2f, 9}, {2.5f, -1, 10}, {0.2f, 0.3f, 9.5f}}, &end);
  const std::string late = Shoot(played, "stadium_still_picture_late.png", 0.55f);
  ASSERT_TRUE(log.Contains("the meshes that stand still are drawn once"))
      << "the picture was never used";
  ASSERT_FLOAT_EQ(end.leaver.y, 1.5f);
  ASSERT_GT(end.stepper.y, 0.5f);

  // The same places in a first frame, which is always drawn whole.
  Engine whole(def);
  BuildScene(whole, unlit, end, nullptr);
  const std::string first = Shoot(whole, "stadium_still_picture_whole.png", 0);

  Picture a, b;
  ASSERT_TRUE(a.Load(late));
  ASSERT_TRUE(b.Load(first));
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  const int differing = testing_support::CountDiffering(a, b, 3);
  // At most a few pixels along edges, where a triangle's edge falls exactly on a pixel's centre.
  EXPECT_LE(differing, a.width * a.height / 1000) << differing << " pixels differ";
  // The leaver's old place shows what is behind it, not the picture's stale copy.
  const Camera& camera = *whole.FindComponents<Camera>().front();
  const Matrix4 toClip = camera.ProjectionMatrix() * camera.ViewMatrix();
  const Vector4 clip = toClip * Vector4(2.6f, -1, 9.5f, 1);
  const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(a.width));
  const int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(a.height));
  const Rgb old = a.At(x, y);
  EXPECT_LT(old.g, 200) << "the leaver is still shown where it was";
}

}  // namespace
}  // namespace engine
