// The stages whose ball travels far (golf, baseball, the long kicks): played by the built-in
// player, the ball is drawn at least 4 pixels across on a 414-wide screen (12 on a 1242-wide one)
// from the stage's start to its result, and it stays in the picture, below the interface's top
// rows, all the way to where it lands or is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "stage_loading.h"

namespace stage_testing {
namespace {

struct Seen {
  engine::Vector2 at{};  // the ball's middle on the screen, pixels from the bottom left
  float pixels = 0;      // its drawn width; 0 behind the camera

  // In the picture and below its top 18 %, where the level number, the switches and the coin
  // counter stand.
  bool InPlayArea(int width, int height) const {
    return pixels > 0 && at.x >= 0 && at.x <= static_cast<float>(width) && at.y >= 0 &&
           at.y <= 0.82f * static_cast<float>(height);
  }
};

// Where `camera` draws the sphere `renderer` draws (a unit Sphere mesh, radius 0.5), by its own
// matrices: the middle and a point a radius above it, seen from the camera's up.
Seen Project(const engine::Camera& camera, const engine::MeshRenderer& renderer, int width,
             int height) {
  const engine::Transform& t = renderer.GetTransform();
  const engine::Vector3 scale = glm::abs(t.LossyScale());
  const float radius = 0.5f * std::max({scale.x, scale.y, scale.z});
  const engine::Matrix4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  auto toScreen = [&](const engine::Vector3& p, float& w) {
    const engine::Vector4 clip = viewProjection * engine::Vector4(p, 1);
    w = clip.w;
    return engine::Vector2((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width),
                           (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height));
  };
  Seen seen;
  float w = 0, wEdge = 0;
  seen.at = toScreen(t.Position(), w);
  const engine::Vector2 edge = toScreen(t.Position() + camera.GetTransform().Up() * radius, wEdge);
  if (w > 0 && wEdge > 0)
    seen.pixels = 2 * glm::length(edge - seen.at);
  return seen;
}

class OutcomeInFrame : public StageFixture {
 protected:
  // Plays stage `file` to its result at a screen of `width` x `height`; the smallest drawn
  // width of the ball on the way, and where it was drawn at the result.
  struct Run {
    std::string result;
    float smallest = 1e9f;
    double smallestAt = 0;
    Seen atResult;
    int framesOutside = 0;  // of the play area, in play
    double firstOutsideAt = -1;
  };

  Run Play(const std::string& file, Autoplay::Mode mode, int width, int height) {
    engine::EngineDef def;
    def.screenWidth = width;
    def.screenHeight = height;
    Start(def);
    engine->AddSystem(std::make_unique<Autoplay>(*engine, mode));
    while (Events("scene_loaded").size() < 2)
      engine->Frame(1.0f / 60);
    StageTransManager::i().CurrentStageNum(StageNumberOf(file));
    StageTransManager::i().ReLoadStage(*engine);
    Frames(1);
    Run run;
    const double loaded = engine->GetClock().PreciseTime();
    // Found once: a pitched ball is held in the pitcher's hand until it is let go.
    const engine::Ref<engine::Camera> camera =
        engine->FindObject("/Main Camera")->GetComponent<engine::Camera>();
    const auto drawn = engine->FindObject("/Ball")->GetComponentsInChildren<engine::MeshRenderer>();
    if (!camera || drawn.size() != 1) {
      ADD_FAILURE() << "no camera, or not one drawn ball";
      return run;
    }
    const engine::Ref<engine::MeshRenderer> ball = drawn.front();
    size_t lines = engine->GetTrace().Lines().size();
    while (run.result.empty() && engine->GetClock().PreciseTime() < loaded + 12) {
      engine->Frame(1.0f / 60);
      if (!camera || !ball)
        break;
      const Seen seen = Project(*camera, *ball, width, height);
      if (!seen.InPlayArea(width, height) && run.framesOutside++ == 0)
        run.firstOutsideAt = engine->GetClock().PreciseTime() - loaded;
      if (seen.pixels < run.smallest) {
        run.smallest = seen.pixels;
        run.smallestAt = engine->GetClock().PreciseTime() - loaded;
      }
      const auto& all = engine->GetTrace().Lines();
      for (; lines < all.size(); ++lines) {
        const auto j = engine::Json::parse(all[lines]);
        if (j["ev"] == "stage_result") {
          run.result = j["result"];
          run.atResult = seen;
        }
      }
    }
    return run;
  }
};

bool TravelsFar(const std::string& file) {
  for (const char* kind : {"golf", "baseball", "soccer", "free_kick", "bounce"}) {
    if (file.find(kind) != std::string::npos)
      return true;
  }
  return false;
}

TEST_F(OutcomeInFrame, TheBallIsReadableAndStaysInThePicture) {
  struct Screen {
    int width, height;
  };
  for (const std::string& file : kStageFiles) {
    if (!TravelsFar(file))
      continue;
    for (Autoplay::Mode mode : {Autoplay::Mode::Clear, Autoplay::Mode::Fail}) {
      for (Screen screen : {Screen{414, 736}, Screen{1242, 2208}}) {
        TearDown();
        SetUp();
        const bool clear = mode == Autoplay::Mode::Clear;
        SCOPED_TRACE(file + (clear ? " clear at " : " fail at ") + std::to_string(screen.width));
        const Run run = Play(file, mode, screen.width, screen.height);
        ASSERT_FALSE(run.result.empty());
        // The size is kept in the frame hook; a ball held in the pitcher's hand moves on with
        // the animation after it, by a hundredth of a pixel or so.
        const float least = 0.995f * 4 * static_cast<float>(screen.width) / 414;
        EXPECT_GE(run.smallest, least) << "at " << run.smallestAt << " s";
        // A pitch that is not hit fails as it passes the batter, under the camera: its outcome
        // is the swing's, and the ball may be leaving the picture.
        if (!clear && file.find("baseball") != std::string::npos)
          continue;
        EXPECT_EQ(run.framesOutside, 0) << "first at " << run.firstOutsideAt << " s";
        EXPECT_TRUE(run.atResult.InPlayArea(screen.width, screen.height))
            << "at " << run.atResult.at.x << ", " << run.atResult.at.y;
      }
    }
  }
}

}  // namespace
}  // namespace stage_testing
