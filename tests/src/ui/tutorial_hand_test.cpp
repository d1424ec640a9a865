// The tutorial hand: its tap and drag animations, and the cue that shows it the first time a kind
// of stage is played in a run until the first touch.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/tutorial_hand_cue.h"
#include "src/ui/tutrial_hand_controller.h"
#include "support/game_fixture.h"

using namespace testing_support;
using json = engine::Json;

namespace {

constexpr float kFrame = 1.0f / 60;

// Stages made of a canvas with a button and the game's own tutorial hand template: two of kind
// "tap" (a tap on the button, 40 reference pixels right of its centre) and one of kind "drag".
class TutorialHand : public ::testing::Test {
 protected:
  void SetUp() override {
    root = MakeTempDir("tutorial-hand");
    const fs::path assets = root / "assets";
    WriteFile(assets / "project.json", R"({"layers": {"0": "Default", "5": "UI"}})");
    WriteFile(assets / "ui" / "TutorialHand.json",
              ReadFile(fs::path(STADIUM_SOURCE_ASSETS_DIR) / "ui" / "TutorialHand.json"));
    const json tap = {{"kind", "tap"}, {"tapOn", "/Canvas/Button"}, {"position", {40, 0, 0}}};
    const json drag = {{"kind", "drag"},
                       {"gesture", "Drag"},
                       {"path", {{0, 0, 0}, {300, 0, 0}, {300, 400, 0}}},
                       {"duration", 1},
                       {"loops", 2}};
    const char* names[] = {"00_tap.json", "01_tap_again.json", "02_drag.json"};
    const json cues[] = {tap, tap, drag};
    json list = json::array();
    for (int i = 0; i < 3; ++i) {
      const json objects = {{{"name", "EventSystem"}, {"components", {{{"type", "EventSystem"}}}}},
                            {{"name", "Canvas"},
                             {"layer", "UI"},
                             {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
                             {"children",
                              {{{"name", "Button"},
                                {"components",
                                 {{{"type", "RectTransform"},
                                   {"anchorMin", {0.5, 0}},
                                   {"anchorMax", {0.5, 0}},
                                   {"anchoredPosition", {0, 330}},
                                   {"sizeDelta", {380, 380}}},
                                  {{"type", "Image"}}}}}}}},
                            {{"name", "Tutorial"},
                             {"template", "ui/TutorialHand"},
                             {"overrides", {{".", {{"TutorialHandCue", cues[i]}}}}}}};
      WriteFile(assets / "scenes" / names[i], json{{"objects", objects}}.dump());
      list.push_back(names[i]);
    }
    WriteFile(assets / "scenes" / "list.json", json{{"scenes", list}}.dump());
    engine::EngineDef def;
    def.assetsDir = assets.string();
    def.echoLog = false;
    engine = std::make_unique<engine::Engine>(def);
    ASSERT_TRUE(engine::InstallSceneFiles(*engine));
  }
  void TearDown() override {
    engine.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void Load(int index) {
    engine->LoadScene(index);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine->Frame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  void Touch() {
    auto& input = engine->GetSystem<engine::InputSystem>();
    input.Push({engine::InputEvent::Kind::Down, 0, {100, 100}, ""});
    input.Push({engine::InputEvent::Kind::Up, 0, {100, 100}, ""});
  }
  TutrialHandController& Hand() {
    return *engine->FindObject("/Tutorial/Hand")->GetComponent<TutrialHandController>();
  }
  bool Shown() { return engine->FindObject("/Tutorial/Hand")->ActiveSelf(); }
  engine::Vector2 At() { return Hand().rectTransform->anchoredPosition; }
  float Scale() { return Hand().handImage->Rect()->localScale.x; }
  float Alpha() { return Hand().handImage->color.a; }

  fs::path root;
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(TutorialHand, TapPressesAndReleasesOnItsSpotOverAndOver) {
  // Shown by a stage of the other kind, so the cue leaves the hand to the test.
  Load(2);
  Hand().Kill();
  EXPECT_FALSE(Shown());
  const double start = engine->GetClock().PreciseTime();
  Hand().TapAnim({-120, 250, 0});
  Frames(1);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(At(), engine::Vector2(-120, 250));
  EXPECT_FLOAT_EQ(Alpha(), 1);
  // 0.8 at every half second's press, 1 at every release, for ever.
  for (double t : {0.5, 1.0, 1.5, 2.0, 10.5}) {
    SCOPED_TRACE(t);
    while (engine->GetClock().PreciseTime() - start + 1e-9 < t)
      Frames(1);
    EXPECT_NEAR(Scale(), static_cast<int>(t / 0.5) % 2 == 1 ? 0.8f : 1.0f, 0.03f);
  }
  EXPECT_TRUE(Shown());
}

TEST_F(TutorialHand, DragSlidesLiftsAndFadesEachLoopThenCallsBackOnce) {
  Load(2);
  struct Case {
    const char* what;
    bool killAfter;  // Kill() right after the start
    bool tapAfter;   // TapAnim at 1.2 s
  };
  for (const Case c : {Case{"whole", false, false}, Case{"killed", true, false},
                       Case{"replaced by a tap", false, true}}) {
    SCOPED_TRACE(c.what);
    int calls = 0;
    double calledAt = -1;
    const double start = engine->GetClock().PreciseTime();
    Hand().DragAnim({{0, 0, 0}, {300, 0, 0}, {300, 400, 0}}, engine::Ease::Linear, 1, 2, [&] {
      ++calls;
      calledAt = engine->GetClock().PreciseTime() - start;
    });
    if (c.killAfter) {
      Hand().Kill();
      EXPECT_FALSE(Shown());
      Seconds(5);
      EXPECT_EQ(calls, 0);
      continue;
    }
    Frames(1);
    EXPECT_EQ(At(), engine::Vector2(0, 0));
    Seconds(0.5);  // pressed, and sliding: 700 pixels of path in 1 s
    EXPECT_NEAR(Scale(), 0.8f, 0.02f);
    Seconds(0.5);
    EXPECT_NEAR(At().x, 300, 15);
    EXPECT_NEAR(At().y, 50, 15);
    if (c.tapAfter) {
      Seconds(0.2);
      Hand().TapAnim({-50, -50, 0});
      Frames(1);
      EXPECT_EQ(At(), engine::Vector2(-50, -50));
      EXPECT_FLOAT_EQ(Alpha(), 1);
      Seconds(5);
      EXPECT_EQ(calls, 0);
      EXPECT_EQ(At(), engine::Vector2(-50, -50));
      continue;
    }
    Seconds(0.5);  // at the end of the path, lifting
    EXPECT_EQ(At(), engine::Vector2(300, 400));
    Seconds(0.45);
    EXPECT_LT(Alpha(), 0.15f);
    EXPECT_GT(Scale(), 0.95f);
    Seconds(0.1);  // the second loop starts over: at the start, opaque, at full size
    EXPECT_NEAR(At().x, 0, 1);
    EXPECT_GT(Alpha(), 0.95f);
    EXPECT_EQ(calls, 0);
    Seconds(2.5);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(calledAt, 4.0, 0.05);
    // Finished: still there, see-through, at the path's end.
    EXPECT_TRUE(Shown());
    EXPECT_LT(Alpha(), 0.01f);
    EXPECT_EQ(At(), engine::Vector2(300, 400));
    // A tap after the faded drag shows the hand whole again.
    Hand().Kill();
    Hand().TapAnim({10, 10, 0});
    Frames(1);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_NEAR(Scale(), 1, 0.02f);
    Seconds(2);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(TutorialHand, ShowsOnceForEachKindOfStageUntilTheFirstTouch) {
  Load(0);
  ASSERT_TRUE(Shown());
  // On the button: its centre is 330 reference pixels above the bottom, the canvas's 1104.
  EXPECT_NEAR(At().x, 40, 0.5f);
  EXPECT_NEAR(At().y, 330 - 1104, 0.5f);
  Seconds(2);
  EXPECT_TRUE(Shown());
  Touch();
  Frames(1);
  EXPECT_FALSE(Shown());
  Seconds(1);
  EXPECT_FALSE(Shown());

  // The same kind again, even through another stage: no hand.
  Load(1);
  Seconds(1);
  EXPECT_FALSE(Shown());
  Load(0);
  EXPECT_FALSE(Shown());

  // A new kind shows its own gesture.
  Load(2);
  EXPECT_TRUE(Shown());
  Seconds(0.75);
  EXPECT_GT(At().x, 10);
}

TEST_F(TutorialHand, ATouchInTheFrameTheStageLoadsEndsIt) {
  // The touch reaches the stage in the frame after the load.
  engine->LoadScene(0);
  Touch();
  Frames(2);
  EXPECT_FALSE(Shown());
  Seconds(1);
  EXPECT_FALSE(Shown());
}

}  // namespace
