// The catcher stages as a player meets them: a drag at a steady hand's speed to where the ball
// comes down clears, no drag or a drag the wrong way fails, and the built-in player does both.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "src/game/catch/move_garbage_can.h"
#include "src/game/goals/goal_object.h"
#include "stage_loading.h"

namespace stage_testing {
namespace {

using MyAssets::Scripts::GameScene::Move::MoveGarbageCan;

struct CatcherStage {
  const char* file;
  // Where the ball comes down, from the bin's starting place (world x and z).
  engine::Vector2 landing;
};
const CatcherStage kCatcherStages[] = {{"07_catch_drop.json", {-1.2f, 4.55f}},
                                       {"08_catch_punt.json", {-1.35f, 3.3f}},
                                       {"09_catch_rebound.json", {1.35f, 2.9f}}};

class CatcherStages : public StageFixture {
 protected:
  // The stage number of a scene file: its place in the build list.
  int StageOf(const std::string& file) {
    const auto list =
        engine::Json::parse(testing_support::ReadFile(assets / "scenes" / "list.json"));
    for (size_t i = 0; i < list["scenes"].size(); ++i) {
      if (list["scenes"][i] == file)
        return static_cast<int>(i);
    }
    ADD_FAILURE() << file << " is not in the build list";
    return 1;
  }

  MoveGarbageCan& Bin() {
    auto bins = engine->FindComponents<MoveGarbageCan>();
    EXPECT_EQ(bins.size(), 1u);
    return *bins.front();
  }

  // An input script of a drag from (0.5, 0.3) by `travel` (screen fractions), moving at an
  // even pace from `from` to `to` seconds after the stage loaded, then held until `lift`;
  // replayed through the script reader as `--input` does.
  void Drag(engine::Vector2 travel, double from, double to, double lift) {
    const double loaded = Events("scene_loaded").back()["t"];
    std::ofstream script(root / "drag.jsonl");
    const auto line = [&](double t, const char* ev, engine::Vector2 at) {
      script << engine::Json{{"t", loaded + t}, {"ev", ev}, {"x", at.x}, {"y", at.y}}.dump()
             << "\n";
    };
    const engine::Vector2 start{0.5f, 0.3f};
    line(from, "down", start);
    const int moves = static_cast<int>((to - from) * 30);  // a move every 1/30 s
    for (int i = 1; i <= moves; ++i)
      line(from + (to - from) * i / moves, "move", start + travel * (float(i) / moves));
    line(lift, "up", start + travel);
    script.close();
    const engine::Result<engine::InputScript> read =
        engine::ReadInputScript((root / "drag.jsonl").string());
    ASSERT_TRUE(read) << read.GetError().Text();
    for (const auto& e : read->events)
      engine->GetSystem<engine::InputSystem>().Push(e);
  }

  // Screen fractions that move the bin by `world` (x and z), on the 1242 x 2208 screen: the
  // bin moves pixelToUnitAdjustment x 0.02 world units for every design pixel.
  engine::Vector2 TravelFor(engine::Vector2 world) {
    const float perPixel = Bin().pixelToUnitAdjustment * 0.02f;
    return {world.x / perPixel / 1242.0f, world.y / perPixel / 2208.0f};
  }
};

TEST_F(CatcherStages, ASteadyDragToTheLandingClearsAndFreezesTheBin) {
  for (const CatcherStage& stage : kCatcherStages) {
    SCOPED_TRACE(stage.file);
    StartAtStage(StageOf(stage.file), std::nullopt);
    // Half a screen a second at most, done well before the ball comes down.
    const engine::SceneObject* camera = engine->FindObject("/Main Camera");
    ASSERT_TRUE(camera);
    const engine::Vector3 cameraStart = camera->GetTransform().Position();
    Drag(TravelFor(stage.landing), 0.3, 1.3, 6.0);
    EXPECT_EQ(RunToResult(8), "Clear");
    MoveGarbageCan& bin = Bin();
    // The camera follows the bin in depth, never across, and keeps its height (the bin keeps
    // its own).
    const engine::Vector3 cameraEnd = camera->GetTransform().Position();
    EXPECT_FLOAT_EQ(cameraEnd.x, cameraStart.x);
    EXPECT_NEAR(cameraEnd.y, cameraStart.y, 1e-3f);
    EXPECT_NEAR(cameraEnd.z - cameraStart.z, stage.landing.y, 0.4f);
    EXPECT_TRUE(bin.goalObject->IsGoal());
    const engine::Vector3 caught = bin.rigidBody->Position();
    EXPECT_NEAR(caught.x, stage.landing.x, 0.3f);
    EXPECT_NEAR(caught.z, stage.landing.y, 0.3f);
    // Frozen where it caught, while the finger is still down.
    Seconds(0.5);
    EXPECT_LT(glm::distance(bin.rigidBody->Position(), caught), 1e-3f);
    TearDown();
    SetUp();
  }
}

TEST_F(CatcherStages, NoDragOrADragTheWrongWayFails) {
  for (const CatcherStage& stage : kCatcherStages) {
    for (const bool drag : {false, true}) {
      SCOPED_TRACE(std::string(stage.file) + (drag ? " the wrong way" : " no drag"));
      StartAtStage(StageOf(stage.file), std::nullopt);
      if (drag)
        Drag(TravelFor(-stage.landing), 0.3, 1.3, 6.0);
      EXPECT_EQ(RunToResult(8), "Failed");
      EXPECT_FALSE(Bin().goalObject->IsGoal());
      TearDown();
      SetUp();
    }
  }
}

TEST_F(CatcherStages, TheBuiltInPlayerClearsAndMissesEachOfThem) {
  for (const CatcherStage& stage : kCatcherStages) {
    for (const auto mode : {Autoplay::Mode::Clear, Autoplay::Mode::Fail}) {
      const bool clear = mode == Autoplay::Mode::Clear;
      SCOPED_TRACE(std::string(stage.file) + (clear ? " clear" : " fail"));
      StartAtStage(StageOf(stage.file), mode);
      EXPECT_EQ(RunToResult(8), clear ? "Clear" : "Failed");
      TearDown();
      SetUp();
    }
  }
}

// A drag far past the side of the screen, either way, leaves the bin at the edge, whole in the
// picture.
TEST_F(CatcherStages, ABinDraggedOffTheSideStaysOnScreen) {
  for (const CatcherStage& stage : kCatcherStages) {
    for (const float side : {-1.0f, 1.0f}) {
      SCOPED_TRACE(std::string(stage.file) + (side < 0 ? " left" : " right"));
      StartAtStage(StageOf(stage.file), std::nullopt);
      Drag({side * 0.45f, 0}, 0.2, 0.5, 3.0);
      const auto* camera = engine->FindObject("/Main Camera")->GetComponent<engine::Camera>();
      ASSERT_TRUE(camera);
      float outermost = 0;
      for (int i = 0; i < 150; ++i) {
        engine->Frame(1.0f / 60);
        const engine::Vector4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() *
                                     engine::Vector4(Bin().rigidBody->Position(), 1);
        outermost = std::max(outermost, std::abs(clip.x / clip.w));
      }
      // The bin's middle stays three quarters of the way to the edge at most: its sides show.
      EXPECT_LT(outermost, 0.78f);
      // And it went that far: the drag was long enough to leave the screen.
      EXPECT_GT(outermost, 0.7f);
      TearDown();
      SetUp();
    }
  }
}

// The camera follows the bin towards the tower; the man on top stays in the picture below the
// game screen's row of buttons, counter and level number, whichever way the bin goes.
TEST_F(CatcherStages, TheManOnTheTowerStaysBelowTheGameScreensTopRow) {
  for (const auto mode : {Autoplay::Mode::Clear, Autoplay::Mode::Fail}) {
    SCOPED_TRACE(mode == Autoplay::Mode::Clear ? "clear" : "fail");
    StartAtStage(StageOf("09_catch_rebound.json"), mode);
    const engine::SceneObject* hud = engine->FindObject("/UIRoot/Canvases/GameCanvas");
    ASSERT_TRUE(hud);
    float hudBottom = 1e9f;
    for (const engine::Transform* child : hud->GetTransform().Children()) {
      if (const auto* rect = child->Object().GetComponent<engine::RectTransform>())
        hudBottom = std::min(hudBottom, rect->Rect().y);
    }
    const engine::SceneObject* head = engine->FindObject("/Dropper/Pelvis/Spine/Head");
    const auto* camera = engine->FindObject("/Main Camera")->GetComponent<engine::Camera>();
    ASSERT_TRUE(head && camera);
    float highest = -1e9f;
    for (int i = 0; i < 6 * 60 && Events("stage_result").empty(); ++i) {
      engine->Frame(1.0f / 60);
      // The top of the head, a little above the head bone.
      const engine::Vector3 top = head->GetTransform().Position() + engine::Vector3(0, 0.2f, 0);
      const engine::Vector4 clip =
          camera->ProjectionMatrix() * camera->ViewMatrix() * engine::Vector4(top, 1);
      highest = std::max(highest, (clip.y / clip.w * 0.5f + 0.5f) * engine->ScreenHeight());
    }
    ASSERT_FALSE(Events("stage_result").empty());
    EXPECT_LT(highest, hudBottom);
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace stage_testing
