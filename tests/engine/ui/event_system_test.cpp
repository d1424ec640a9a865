/*
 * Sends pointer events through the input system to small scenes and checks who receives the click
 * or the drag. Buttons tick a probe and PointerProbe writes entries itself, so both end up in one
 * journal in the order they happened; Ticks filters it for comparison with the expected strings. A
 * test adds its scene, calls Start and then pushes events, which are handled when Frames runs. The
 * Dragging fixture does the first two steps in SetUp.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/type_table.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_events.h"
#include "ui_scene.h"

namespace engine::test_support {
namespace {

using json = engine::Json;
using Strings = std::vector<std::string>;

// Writes every pointer event it gets into the probes' journal.
class PointerProbe : public Component,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
 public:
  std::string label;
  void OnPointerClick(const PointerEventData&) override { Write("click"); }
  void OnBeginDrag(const PointerEventData& d) override { Write("beginDrag", d); }
  void OnDrag(const PointerEventData& d) override { Write("drag", d); }
  void OnEndDrag(const PointerEventData& d) override { Write("endDrag", d); }

 private:
  // A click is written without a position, drag events with the x coordinate cut to an integer, so
  // a drag at x = 636 gives "p:drag 636".
  void Write(const std::string& what, const PointerEventData& d = {}) {
    std::string text = label + ":" + what;
    if (what != "click")
      text += " " + std::to_string(static_cast<int>(d.position.x));
    Probe::Journal().push_back(text);
  }
};

// Registered by name so that a scene can create the component from its "type" and fill in label.
static const TypeRegistration<PointerProbe> pointerProbe{
    "PointerProbe", [](auto& t) { t.Field("label", &PointerProbe::label); }};

// An image with a button that ticks the probe on its own object.
json ButtonJson(const std::string& name, const RectJson& rect, json extra = json::array(),
                json buttonFields = json::object()) {
  // The fields in buttonFields are merged over these, so a case can switch the button off with
  // "interactable". The elements of extra are appended as further components.
  json button = {{"type", "Button"}, {"onClick", {{{"target", "."}, {"operation", "Tick"}}}}};
  button.update(buttonFields);
  json components = {RectTransformJson(rect), {{"type", "Image"}}, button, ProbeJson(name)};
  for (auto& c : extra)
    components.push_back(c);
  return {{"name", name}, {"components", components}};
}

// At the design resolution kLarge covers x 321 to 921 and y 904 to 1304, and kSmall x 521 to 721
// and y 1054 to 1154.
const RectJson kLarge{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}};
const RectJson kSmall{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};
// The middle of the 1242 x 2208 design screen, where both rectangles are centred.
const Vector2 kCentre{621, 1104};

class PointerEvents : public ProjectFixture {
 protected:
  InputSystem& Input() { return engine->GetSystem<InputSystem>(); }
  // Down and up at `at`, each in a frame of its own.
  void Click(const Vector2& at) {
    Input().Push({InputEvent::Kind::Down, 0, at, ""});
    Frames(1);
    Input().Push({InputEvent::Kind::Up, 0, at, ""});
    Frames(1);
  }
  // Searching for "rag " finds beginDrag, drag and endDrag alike, whatever the case of the d; it
  // relies on the blank that Write puts before the position. Entries of other kinds, such as frame
  // hooks, are left out.
  Strings Ticks() const {
    Strings out;
    for (const auto& e : Probe::Journal()) {
      if (e.ends_with(":Tick") || e.ends_with(":click") || e.find("rag ") != std::string::npos)
        out.push_back(e);
    }
    return out;
  }
};

// The front button is the later sibling, which puts it above the back one. A front button that is
// not interactable still covers the one behind, so nothing is clicked, while blocksRaycasts =
// false lets the click through to it.
TEST_F(PointerEvents, ClickGoesToTheTopMostButtonUnderThePointer) {
  struct Case {
    const char* what;
    json front;  // extra components of the front button
    json frontButton;
    json wrapper;  // extra components of the object holding both buttons
    Vector2 at;
    Strings expected;
  };
  // Arrays of one component, because front and wrapper are gone through element by element.
  const json blockNothing = {{{"type", "CanvasGroup"}, {"blocksRaycasts", false}}};
  const json noInteraction = {{{"type", "CanvasGroup"}, {"interactable", false}}};
  // The second case clicks at x = 621 + 250 = 871, beyond the small button's edge at 721 but
  // within the large one's at 921.
  const Case cases[] = {
      {"front over back", json::array(), json::object(), json::array(), kCentre, {"front:Tick"}},
      {"outside the front one",
       json::array(),
       json::object(),
       json::array(),
       kCentre + Vector2(250, 0),
       {"back:Tick"}},
      {"outside both", json::array(), json::object(), json::array(), {10, 10}, {}},
      {"front lets the pointer through",
       blockNothing,
       json::object(),
       json::array(),
       kCentre,
       {"back:Tick"}},
      {"front not interactable",
       json::array(),
       {{"interactable", false}},
       json::array(),
       kCentre,
       {}},
      {"group not interactable", json::array(), json::object(), noInteraction, kCentre, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts an engine of its own, so the scene and the journal entries of the case
    // before have to go first.
    sceneList.clear();
    Probe::Journal().clear();
    // The wrapper stretches over the whole canvas, so the buttons in it are centred on kCentre
    // just as they would be directly under the canvas.
    json buttons = {
        {"name", "Buttons"},
        {"components",
         json::array({RectTransformJson({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})})},
        {"children",
         {ButtonJson("back", kLarge), ButtonJson("front", kSmall, c.front, c.frontButton)}}};
    for (const auto& extra : c.wrapper)
      buttons["components"].push_back(extra);
    AddScene("00_ui.json", json::array({EventSystemJson(), CanvasJson("Canvas", {buttons})}));
    Start();
    Click(c.at);
    EXPECT_EQ(Ticks(), c.expected);
    // Ends this case's engine before the next Start. The test framework calls TearDown once more
    // after the test body, so it has to bear being called again.
    TearDown();
  }
}

// Over comes first in the scene, so by hierarchy alone Under would cover it; the sorting orders 1
// and 0 decide instead.
TEST_F(PointerEvents, CanvasSortedLaterIsOnTopWhateverTheHierarchyOrder) {
  AddScene("00_ui.json",
           json::array({EventSystemJson(), CanvasJson("Over", {ButtonJson("over", kSmall)}, 1),
                        CanvasJson("Under", {ButtonJson("under", kSmall)}, 0)}));
  Start();
  Click(kCentre);
  EXPECT_EQ(Ticks(), (Strings{"over:Tick"}));
}

TEST_F(PointerEvents, ReleaseAwayFromThePressedButtonIsNoClick) {
  AddScene("00_ui.json",
           json::array({EventSystemJson(), CanvasJson("Canvas", {ButtonJson("button", kSmall)})}));
  Start();
  Input().Push({InputEvent::Kind::Down, 0, kCentre, ""});
  Frames(1);
  Input().Push({InputEvent::Kind::Up, 0, {10, 10}, ""});
  Frames(1);
  // Nor a press elsewhere released over it.
  Input().Push({InputEvent::Kind::Down, 0, {10, 10}, ""});
  Frames(1);
  Input().Push({InputEvent::Kind::Up, 0, kCentre, ""});
  Frames(1);
  EXPECT_TRUE(Ticks().empty());
}

// Two systems acting on the same click would tick the button twice, which the comparison with a
// single entry catches.
TEST_F(PointerEvents, OnlyOneActiveEventSystemActs) {
  AddScene("00_ui.json", json::array({EventSystemJson("First"), EventSystemJson("Second"),
                                      CanvasJson("Canvas", {ButtonJson("button", kSmall)})}));
  Start();
  Click(kCentre);
  EXPECT_EQ(Ticks(), (Strings{"button:Tick"}));
  // With the first one switched off, the second takes over.
  Find("/First")->SetActive(false);
  Probe::Journal().clear();
  Click(kCentre);
  EXPECT_EQ(Ticks(), (Strings{"button:Tick"}));
}

// The handlers run in the input phase, before any component's hook of the frame: the click below
// comes ahead of the frame and physics-step hooks of objects made before the event system.
TEST_F(PointerEvents, AClickComesBeforeEveryHookOfItsFrameWhateverTheOrderObjectsWereMade) {
  AddScene("00_ui.json",
           json::array({{{"name", "Before"},
                         {"components", {ProbeJson("before", {{"recordSteps", true}})}}},
                        CanvasJson("Canvas", {ButtonJson("button", kSmall)}),
                        EventSystemJson()}));
  Start();
  // The press gets a frame of its own and the journal is cleared after it, so that the first entry
  // left comes from the frame of the release or later.
  Input().Push({InputEvent::Kind::Down, 0, kCentre, ""});
  Frames(1);
  Probe::Journal().clear();
  Input().Push({InputEvent::Kind::Up, 0, kCentre, ""});
  Frames(2);  // one of them has a physics step
  const Strings& journal = Probe::Journal();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front(), "button:Tick");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "button:Tick"), 1);
  // Shows that the other probe did record its hooks; otherwise the check of the first entry could
  // pass with nothing for the click to come ahead of.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "before:physicsStep"), journal.end());
}

// Starts a scene with one 600 x 400 handle that takes both clicks and drags. The moves in these
// tests, at most 40 pixels, stay inside it.
class Dragging : public PointerEvents {
 protected:
  void SetUp() override {
    PointerEvents::SetUp();
    AddScene(
        "00_ui.json",
        json::array({EventSystemJson(),
                     CanvasJson("Canvas", {{{"name", "Handle"},
                                            {"components",
                                             {RectTransformJson(kLarge),
                                              {{"type", "Image"}},
                                              {{"type", "PointerProbe"}, {"label", "p"}}}}}})}));
    Start();
  }
  // Queues the event without running a frame, so several calls in a row land in the same frame.
  // The offset dx counts from kCentre, not from the event before.
  void Push(InputEvent::Kind kind, float dx) {
    Input().Push({kind, 0, kCentre + Vector2(dx, 0), ""});
  }
};

TEST_F(Dragging, SmallMovementStillClicks) {
  Push(InputEvent::Kind::Down, 0);
  Frames(1);
  Push(InputEvent::Kind::Move, 9);
  Frames(1);
  Push(InputEvent::Kind::Up, 9);
  Frames(1);
  EXPECT_EQ(Ticks(), (Strings{"p:click"}));
}

TEST_F(Dragging, MovementPastTenPixelsDragsAndSuppressesTheClick) {
  Push(InputEvent::Kind::Down, 0);
  Frames(1);
  Push(InputEvent::Kind::Move, 5);
  Frames(1);
  Push(InputEvent::Kind::Move, 15);
  Frames(1);
  Push(InputEvent::Kind::Move, 40);
  Frames(1);
  Push(InputEvent::Kind::Up, 40);
  Frames(1);
  // The move to 5 pixels writes nothing. The one to 15 begins the drag and is also its first step,
  // both at 621 + 15 = 636. The release ends it at 621 + 40 = 661, and no click follows.
  EXPECT_EQ(Ticks(), (Strings{"p:beginDrag 636", "p:drag 636", "p:drag 661", "p:endDrag 661"}));
}

TEST_F(Dragging, DragWithinOneFrameIsStillADrag) {
  Push(InputEvent::Kind::Down, 0);
  Push(InputEvent::Kind::Move, 30);
  Push(InputEvent::Kind::Up, 30);
  Frames(1);
  // The threshold is passed and the button released before a frame has run, yet the whole sequence
  // is still delivered, at 621 + 30 = 651.
  EXPECT_EQ(Ticks(), (Strings{"p:beginDrag 651", "p:drag 651", "p:endDrag 651"}));
}

}  // namespace
}  // namespace engine::test_support
