// The tap button that punches and locks, and the pointer bridge's three callback lists.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/type_table.h"
#include "engine/input/input.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/button_tap.h"
#include "src/ui/event_trigger_controller.h"
#include "support/game_fixture.h"

using namespace testing_support;
using json = engine::Json;

namespace {

// Counts the calls of its Tick operation, by a shared tally.
class TapCounter : public engine::Component {
 public:
  static inline int ticks = 0;
  void Tick() { ++ticks; }
};

const engine::TypeRegistration<TapCounter> tapCounter{
    "TapCounter", [](auto& t) { t.Operation("Tick", &TapCounter::Tick); }};

json Rect(float x, float y) {
  return {{"type", "RectTransform"}, {"anchorMin", {0.5, 0.5}},    {"anchorMax", {0.5, 0.5}},
          {"pivot", {0.5, 0.5}},     {"anchoredPosition", {x, y}}, {"sizeDelta", {300, 300}}};
}

const json kTick = json::array({{{"target", "/Counter"}, {"operation", "Tick"}}});

// One scene: an event system, a counter, and on a canvas a tap button (left) and an element with
// the pointer bridge whose trigger the scene also gave an entry (right).
class TapWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    TapCounter::ticks = 0;
    root = MakeTempDir("tap-widgets");
    const fs::path assets = root / "assets";
    WriteFile(assets / "project.json", R"({"layers": {"0": "Default", "5": "UI"}})");
    const json objects = {
        {{"name", "EventSystem"}, {"components", {{{"type", "EventSystem"}}}}},
        {{"name", "Counter"}, {"components", {{{"type", "TapCounter"}}}}},
        {{"name", "Canvas"},
         {"layer", "UI"},
         {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
         {"children",
          {{{"name", "Tap"},
            {"components",
             {Rect(-300, 0), {{"type", "Image"}}, {{"type", "ButtonTap"}, {"onClick", kTick}}}}},
           {{"name", "Pad"},
            {"components",
             {Rect(300, 0),
              {{"type", "Image"}},
              {{"type", "EventTrigger"},
               {"triggers", {{{"eventID", "PointerDown"}, {"callback", kTick}}}}},
              {{"type", "EventTriggerController"}}}}}}}}};
    WriteFile(assets / "scenes" / "00_widgets.json", json{{"objects", objects}}.dump());
    WriteFile(assets / "scenes" / "list.json", R"({"scenes": ["00_widgets.json"]})");
    engine::EngineDef def;
    def.assetsDir = assets.string();
    def.echoLog = false;
    engine = std::make_unique<engine::Engine>(def);
    ASSERT_TRUE(engine::InstallSceneFiles(*engine));
    engine->LoadScene(0);
    Frames(2);
  }
  void TearDown() override {
    engine.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine->Frame(1.0f / 60);
  }
  void Push(engine::InputEvent::Kind kind, engine::Vector2 at) {
    engine->GetSystem<engine::InputSystem>().Push({kind, 0, at, ""});
    Frames(1);
  }
  void Tap(engine::Vector2 at) {
    Push(engine::InputEvent::Kind::Down, at);
    Push(engine::InputEvent::Kind::Up, at);
  }
  float Scale() { return rect("/Canvas/Tap")->localScale.x; }
  engine::RectTransform* rect(const std::string& path) {
    return engine->FindObject(path)->GetComponent<engine::RectTransform>();
  }

  const engine::Vector2 tapAt{621 - 300, 1104};
  const engine::Vector2 padAt{621 + 300, 1104};
  fs::path root;
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(TapWidgets, TapButtonRunsItsActionsOnceUntilMadeClickableAgain) {
  auto* button = engine->FindObject("/Canvas/Tap")->GetComponent<ButtonTap>();
  ASSERT_NE(button, nullptr);
  Tap(tapAt);
  Tap(tapAt);
  Tap(tapAt);
  EXPECT_EQ(TapCounter::ticks, 1);
  EXPECT_FALSE(button->IsInteractable());
  button->ButtonReMove();
  Tap(tapAt);
  EXPECT_EQ(TapCounter::ticks, 2);
}

TEST_F(TapWidgets, PunchSwellsAndEndsExactlyAtRestAndARepeatStartsFromOne) {
  auto* button = engine->FindObject("/Canvas/Tap")->GetComponent<ButtonTap>();
  Tap(tapAt);
  // A swing out of at most a tenth, then back to exactly 1 once the 0.2 s are over.
  float peak = 1;
  for (int i = 0; i < 15; ++i) {
    peak = std::max(peak, Scale());
    Frames(1);
  }
  EXPECT_GT(peak, 1.02f);
  EXPECT_LE(peak, 1.1f + 1e-4f);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(button->tweener.IsActive());

  // Clicked again while punching (unlocked in between): the new punch starts from 1.
  button->ButtonReMove();
  Tap(tapAt);
  Frames(2);
  ASSERT_TRUE(button->tweener.IsActive());
  EXPECT_GT(Scale(), 1.0f);
  button->ButtonReMove();
  button->Click();
  EXPECT_EQ(Scale(), 1.0f);
  Frames(20);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(TapCounter::ticks, 3);
}

TEST_F(TapWidgets, BridgeRunsEachListOncePerEventAndDropsTheScenesEntries) {
  auto* bridge = engine->FindObject("/Canvas/Pad")->GetComponent<EventTriggerController>();
  ASSERT_NE(bridge, nullptr);
  ASSERT_EQ(bridge->eventTrigger(),
            engine->FindObject("/Canvas/Pad")->GetComponent<engine::EventTrigger>());
  // No subscribers: every event runs the lists' do-nothing callbacks, and fails nothing.
  Tap(padAt);
  EXPECT_EQ(TapCounter::ticks, 0);

  int downs = 0, ups = 0, drags = 0;
  int tag = 0;  // the callbacks' owner, for equality
  bridge->OnPointerDown.Add(engine::Callback<>::Make(&tag, nullptr, [&] { ++downs; }));
  bridge->OnPointerUp.Add(engine::Callback<>::Make(&tag, nullptr, [&] { ++ups; }));
  bridge->OnDrag.Add(engine::Callback<>::Make(&tag, nullptr, [&] { ++drags; }));
  Push(engine::InputEvent::Kind::Down, padAt);
  for (float dx : {20.0f, 40.0f, 60.0f})
    Push(engine::InputEvent::Kind::Move, padAt + engine::Vector2(dx, 0));
  Push(engine::InputEvent::Kind::Up, padAt + engine::Vector2(60, 0));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(drags, 3);
  EXPECT_EQ(ups, 1);
  // The entry the scene put on the trigger never fired.
  EXPECT_EQ(TapCounter::ticks, 0);
}

}  // namespace

namespace {

// A stage of the real game whose whole screen is a button that counts its clicks.
class FirstFrameTap : public GameFixture {};

TEST_F(FirstFrameTap, TapInTheFrameAStageLoadsReachesTheStage) {
  UseStages(1);
  const fs::path stage = assets / "scenes" / "01_stage1.json";
  json scene = json::parse(ReadFile(stage));
  scene["objects"].push_back({{"name", "Counter"}, {"components", {{{"type", "TapCounter"}}}}});
  scene["objects"].push_back(
      {{"name", "StageCanvas"},
       {"layer", "UI"},
       {"components", {{{"type", "Canvas"}, {"sortingOrder", 5}}, {{"type", "RectTransform"}}}},
       {"children",
        {{{"name", "Whole"},
          {"components",
           {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}},
            {{"type", "Image"}},
            {{"type", "Button"}, {"onClick", kTick}}}}}}}});
  WriteFile(stage, scene.dump());
  TapCounter::ticks = 0;
  Start();
  Frames(1);
  // The splash asks for the stage; the next frame loads it, and the tap is due in that frame.
  while (!engine->IsLoadPending())
    Frames(1);
  auto& input = engine->GetSystem<engine::InputSystem>();
  const engine::Vector2 middle{621, 1104};
  input.Push({engine::InputEvent::Kind::Down, 0, middle, ""});
  Frames(1);
  ASSERT_EQ(Events("scene_loaded").size(), 2u);
  input.Push({engine::InputEvent::Kind::Up, 0, middle, ""});
  Frames(3);
  EXPECT_EQ(TapCounter::ticks, 1);
}

}  // namespace
