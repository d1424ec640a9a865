/*
 * Drives a drop-down with simulated touches on a running engine and checks which option it ends up
 * on, when its list closes and how far the list scrolls. Open builds the scene, starts the engine
 * and leaves the drop-down in dd, so each test calls it before anything else. Touches are pushed
 * as input events and take effect when the next frame runs. The tests then read the state from dd,
 * or from the probes' journal for the button below.
 */
#include "engine/ui/dropdown.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "ui_scene.h"

namespace engine::test_support {
namespace {

using json = engine::Json;

// A drop-down in the middle of the screen with a button under it, and the list of its options.
class DropdownList : public ProjectFixture {
 protected:
  // The options are added after Start, because dd is found in the running scene, and before
  // SetValue, so that value names an option that exists.
  void Open(int optionCount, int value = 0) {
    const json dropdown = {
        {"name", "Dropdown"},
        {"components",
         {RectTransformJson({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 600}, {460, 100}}),
          {{"type", "Image"}},
          {{"type", "Dropdown"}, {"visibleRows", 4}}}}};
    const json below = {
        {"name", "Below"},
        {"components",
         {RectTransformJson({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -600}, {600, 200}}),
          {{"type", "Image"}},
          {{"type", "Button"}, {"onClick", {{{"target", "."}, {"operation", "Tick"}}}}},
          ProbeJson("below")}}};
    AddScene("00_ui.json",
             json::array({EventSystemJson(), CanvasJson("Canvas", {dropdown, below})}));
    Start();
    dd = engine->FindComponents<Dropdown>().front();
    for (int i = 0; i < optionCount; ++i)
      dd->options.push_back(std::to_string(i + 1) + "  stage_" + std::to_string(i + 1) + ".json");
    dd->SetValue(value);
  }
  InputSystem& Input() { return engine->GetSystem<InputSystem>(); }
  void Press(const Vector2& at) {
    Input().Push({InputEvent::Kind::Down, 0, at, ""});
    Frames(1);
  }
  void Release(const Vector2& at) {
    Input().Push({InputEvent::Kind::Up, 0, at, ""});
    Frames(1);
  }
  void Tap(const Vector2& at) {
    Press(at);
    Release(at);
  }
  Vector2 CentreOf(const SceneObject& object) {
    return object.GetComponent<RectTransform>()->Rect().Center();
  }
  Vector2 Box() { return CentreOf(dd->Object()); }
  // Gives the zero point when the option has no row. The failure is recorded but the test goes on,
  // as ASSERT cannot be used in a function that returns a value.
  Vector2 Row(int option) {
    const SceneObject* row = dd->RowOf(option);
    EXPECT_NE(row, nullptr) << "option " << option << " is not in sight";
    return row ? CentreOf(*row) : Vector2{};
  }
  // Ten equal steps of a frame each make a gradual drag: with dy = 220 the finger moves 22 pixels
  // a frame. The release is at the place of the last move.
  void Drag(const Vector2& from, float dy) {
    Press(from);
    for (int i = 1; i <= 10; ++i) {
      Input().Push({InputEvent::Kind::Move, 0, from + Vector2(0, dy * i / 10), ""});
      Frames(1);
    }
    Release(from + Vector2(0, dy));
  }

  Dropdown* dd = nullptr;
};

TEST_F(DropdownList, ATapOpensTheListAndATapOnAnOptionChoosesItAndClosesIt) {
  Open(3, 2);
  std::vector<int> told;
  // Added after Open, so the SetValue(2) made there is not in told.
  dd->onValueChanged.push_back([&](int v) { told.push_back(v); });
  Tap(Box());
  ASSERT_TRUE(dd->IsExpanded());
  Tap(Row(1));
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->value, 1);
  EXPECT_EQ(told, std::vector<int>{1});
  Frames(1);
  EXPECT_TRUE(engine->FindComponents<Canvas>().size() == 1u) << "the list's canvas is gone";
}

TEST_F(DropdownList, ATapOutsideTheListClosesItAndReachesNothingBelow) {
  Open(3, 0);
  Tap(Box());
  ASSERT_TRUE(dd->IsExpanded());
  // The button under the box is covered by the open list's shade.
  const Vector2 below = CentreOf(engine->FindComponents<Button>().front()->Object());
  Tap(below);
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->value, 0);
  for (const auto& entry : Probe::Journal())
    EXPECT_FALSE(entry.ends_with(":Tick")) << entry;
  // Closed, the same place reaches the interface again; a tap on the box toggles the list.
  Tap(below);
  EXPECT_TRUE(std::any_of(Probe::Journal().begin(), Probe::Journal().end(),
                          [](const std::string& e) { return e.ends_with(":Tick"); }));
  Tap(Box());
  Tap(Box());
  EXPECT_FALSE(dd->IsExpanded());
}

TEST_F(DropdownList, ALongListScrollsByDraggingAndOpensAtTheChosenOption) {
  Open(30, 20);
  Tap(Box());
  ASSERT_TRUE(dd->IsExpanded());
  EXPECT_LE(dd->FirstShown(), 20);
  // With 4 visible rows, option 20 is in sight when the first row is one of 17 to 20.
  EXPECT_GT(dd->FirstShown() + 4, 20);
  EXPECT_NE(dd->RowOf(20), nullptr);

  const int first = dd->FirstShown();
  // A finger moving up by two rows brings the next two options into view; no option is chosen.
  const float rowHeight = dd->Object().GetComponent<RectTransform>()->Rect().height;
  // The box is 100 high and serves as the measure of a row: 220 pixels are two whole rows and a
  // fifth, and the list settles on the whole ones.
  Drag(Row(first + 1), rowHeight * 2.2f);
  EXPECT_TRUE(dd->IsExpanded());
  EXPECT_EQ(dd->FirstShown(), first + 2);
  EXPECT_EQ(dd->value, 20);
  // Far past the end stops at the last options.
  Drag(Row(first + 3), rowHeight * 3.5f);
  Drag(Row(dd->FirstShown() + 3), rowHeight * 3.5f);
  Drag(Row(dd->FirstShown() + 3), rowHeight * 3.5f);
  // 30 options less the 4 visible rows: 26 is the furthest the first row can go, showing 26 to 29.
  EXPECT_EQ(dd->FirstShown(), 26);
  Tap(Row(29));
  EXPECT_EQ(dd->value, 29);
  // And back to the top.
  Tap(Box());
  // 12 steps of 3 ask for 36 rows, more than the 26 there can be above, so the surplus has to stop
  // at 0.
  for (int i = 0; i < 12; ++i)
    dd->ScrollBy(-3);
  EXPECT_EQ(dd->FirstShown(), 0);
  Tap(Row(0));
  EXPECT_EQ(dd->value, 0);
}

TEST_F(DropdownList, ClearingTheOptionsOrHidingTheBoxClosesTheList) {
  Open(5, 0);
  Tap(Box());
  // No frame runs between hiding the box and the check, so the list has to close within the call;
  // the same goes for ClearOptions below.
  dd->Object().SetActive(false);
  EXPECT_FALSE(dd->IsExpanded());
  dd->Object().SetActive(true);
  Tap(Box());
  ASSERT_TRUE(dd->IsExpanded());
  dd->ClearOptions();
  EXPECT_FALSE(dd->IsExpanded());
  Tap(Box());  // nothing to show
  EXPECT_FALSE(dd->IsExpanded());
}

}  // namespace
}  // namespace engine::test_support
