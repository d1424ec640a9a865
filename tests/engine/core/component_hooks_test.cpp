#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/type_table.h"
#include "engine/reactive/watch.h"
#include "engine/ui/selectable.h"
#include "project_fixture.h"

namespace engine::test_support {
namespace {

// Components that each have only some of the per-frame hooks, one of them through a base.
struct FrameOnly : Component {
  std::string label;
  void OnFrame() override { Probe::Journal().push_back(label + ":frame"); }
};
struct Stepper : Component {
  std::string label;
  void OnPhysicsStep() override { Probe::Journal().push_back(label + ":physicsStep"); }
};
struct StepperKind : Stepper {};
struct Quiet : Component {};

const TypeRegistration<FrameOnly> frameOnlyType{
    "HookTestFrameOnly", [](auto& t) { t.Field("label", &FrameOnly::label); }};
const TypeRegistration<StepperKind> stepperType{
    "HookTestStepper", [](auto& t) { t.Field("label", &StepperKind::label); }};
const TypeRegistration<Quiet> quietType{"HookTestQuiet", [](auto&) {}};

using Strings = std::vector<std::string>;
using json = engine::Json;

class ComponentHooks : public ProjectFixture {};

TEST_F(ComponentHooks, RunInTheFrameOrder) {
  AddScene(
      "00_one.json",
      json::array({{{"name", "Root"}, {"components", {ProbeJson("p", {{"recordSteps", true}})}}}}));
  Install();
  engine->LoadScene(0);
  // A long first frame, so that it holds two physics steps.
  engine->Frame(0.05f);
  Get<Probe>("/Root")->Invoke("Tick", 0);
  engine->Frame(0.02f);
  EXPECT_EQ(Probe::EntriesOf("p"),
            (Strings{"created", "activated", "firstFrame", "physicsStep", "physicsStep", "frame",
                     "physicsStep", "frame", "Tick"}));
}

TEST_F(ComponentHooks, InactiveObjectIsCreatedOnItsFirstActivation) {
  AddScene("00_one.json",
           json::array({{{"name", "Hidden"},
                         {"active", false},
                         {"components", {ProbeJson("hidden")}},
                         {"children", {{{"name", "Kid"}, {"components", {ProbeJson("kid")}}}}}}}));
  Start();
  Frames(3);
  EXPECT_TRUE(Probe::EntriesOf("hidden").empty());
  EXPECT_TRUE(Probe::EntriesOf("kid").empty());

  Find("/Hidden")->SetActive(true);
  EXPECT_EQ(Probe::EntriesOf("hidden"), (Strings{"created", "activated"}));
  EXPECT_EQ(Probe::EntriesOf("kid"), (Strings{"created", "activated"}));
  Frames(1);
  EXPECT_EQ(Probe::EntriesOf("kid"), (Strings{"created", "activated", "firstFrame", "frame"}));

  // Created once only, however often it is shown again.
  Find("/Hidden")->SetActive(false);
  Find("/Hidden")->SetActive(true);
  EXPECT_EQ(Probe::EntriesOf("hidden"),
            (Strings{"created", "activated", "firstFrame", "frame", "deactivated", "activated"}));
}

TEST_F(ComponentHooks, ParentActivationReachesChildrenThatAreActiveThemselves) {
  AddScene("00_one.json",
           json::array(
               {{{"name", "Parent"},
                 {"children",
                  {{{"name", "On"}, {"components", {ProbeJson("on")}}},
                   {{"name", "Off"}, {"active", false}, {"components", {ProbeJson("off")}}}}}}}));
  Start();
  Probe::Journal().clear();
  SceneObject& parent = *Find("/Parent");
  parent.SetActive(false);
  EXPECT_FALSE(Find("/Parent/On")->ActiveInHierarchy());
  EXPECT_TRUE(Find("/Parent/On")->ActiveSelf());
  parent.SetActive(true);
  EXPECT_EQ(Probe::EntriesOf("on"), (Strings{"deactivated", "activated"}));
  EXPECT_TRUE(Probe::EntriesOf("off").empty());
  // Inactive objects get no frame hooks.
  parent.SetActive(false);
  Probe::Journal().clear();
  Frames(2);
  EXPECT_TRUE(Probe::Journal().empty());
}

TEST_F(ComponentHooks, DestroyTakesEffectAtTheEndOfTheFrame) {
  // The destroyer comes first in hierarchy order, so the doomed object's frame hook comes after
  // the request in the same frame and must be skipped.
  AddScene("00_one.json",
           json::array({{{"name", "Destroyer"},
                         {"components", {ProbeJson("destroyer", {{"destroyInFrame", "/Doomed"}})}}},
                        {{"name", "Doomed"},
                         {"components", {ProbeJson("doomed")}},
                         {"children", {{{"name", "Kid"}, {"components", {ProbeJson("kid")}}}}}}}));
  Start();
  Ref<SceneObject> doomed = Find("/Doomed");
  Ref<Probe> kid = Get<Probe>("/Doomed/Kid");
  ASSERT_TRUE(doomed);
  ASSERT_TRUE(kid);
  Probe::Journal().clear();
  Frames(1);
  // The request was made during the frame; nothing was gone until its end.
  EXPECT_EQ(Probe::EntriesOf("destroyer"), (Strings{"destroying still there", "frame"}));
  EXPECT_FALSE(doomed);
  EXPECT_FALSE(kid);
  EXPECT_EQ(Find("/Doomed"), nullptr);
  // Children go first, then the parent; neither had a frame hook after the request.
  EXPECT_EQ(Probe::EntriesOf("kid"), (Strings{"deactivated", "destroyed"}));
  EXPECT_EQ(Probe::EntriesOf("doomed"), (Strings{"deactivated", "destroyed"}));
  Strings order;
  for (const auto& e : Probe::Journal()) {
    if (e.ends_with(":destroyed"))
      order.push_back(e);
  }
  EXPECT_EQ(order, (Strings{"kid:destroyed", "doomed:destroyed"}));
}

TEST_F(ComponentHooks, DestroyedComponentIsSkippedAtOnceAndGoneAfterTheFrame) {
  AddScene("00_one.json",
           json::array({{{"name", "Root"}, {"components", {ProbeJson("a"), ProbeJson("b")}}}}));
  Start();
  SceneObject& root = *Find("/Root");
  Ref<Probe> first = root.GetComponent<Probe>();
  engine->Destroy(*first);
  // Lookups skip it right away; the object and its other component stay.
  ASSERT_NE(root.GetComponent<Probe>(), nullptr);
  EXPECT_EQ(root.GetComponent<Probe>()->label, "b");
  EXPECT_TRUE(first);
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(root.Components().size(), 1u);
  // No frame hook in the frame it was destroyed in.
  EXPECT_EQ(Probe::EntriesOf("a"),
            (Strings{"created", "activated", "firstFrame", "frame", "deactivated", "destroyed"}));
}

TEST_F(ComponentHooks, ComponentMadeDuringAFrameGetsItsFirstFrameHook) {
  AddScene("00_one.json",
           json::array({{{"name", "Maker"},
                         {"components", {ProbeJson("maker", {{"spawnInFrame", true}})}}}}));
  Start();
  Frames(1);
  // Made outside a scene load: created at once, its first frame hook in the next frame.
  EXPECT_EQ(Probe::EntriesOf("spawned"), (Strings{"created", "activated"}));
  Frames(1);
  EXPECT_EQ(Probe::EntriesOf("spawned"), (Strings{"created", "activated", "firstFrame", "frame"}));
  EXPECT_NE(Find("/Spawned"), nullptr);
}

TEST_F(ComponentHooks, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  AddScene(
      "00_one.json",
      json::array({{{"name", "Root"},
                    {"children",
                     {{{"name", "Bad"}, {"components", {ProbeJson("bad", {{"throwIn", "frame"}})}}},
                      {{"name", "Good"}, {"components", {ProbeJson("good")}}}}}}}));
  Start();
  Frames(1);
  Strings errors;
  for (const auto& e : log->Texts(LogLevel::Error)) {
    if (e.find("probe failed") != std::string::npos)
      errors.push_back(e);
  }
  ASSERT_EQ(errors.size(), 2u);  // one per frame
  EXPECT_NE(errors[0].find("Probe"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("/Root/Bad"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("probe failed in frame"), std::string::npos) << errors[0];
  // The next component still had its hook, and so did the thrower in the next frame.
  EXPECT_EQ(Probe::EntriesOf("good"),
            (Strings{"created", "activated", "firstFrame", "frame", "frame"}));
  EXPECT_EQ(Probe::EntriesOf("bad"),
            (Strings{"created", "activated", "firstFrame", "frame", "frame"}));
}

// A button's listener and a watch run for a component: their faults are its own, caught where
// the hooks' are and logged with its type and object path.
TEST_F(ComponentHooks, FaultsOfCodeRunForAComponentAreLoggedWithItsTypeAndPath) {
  AddScene("00_one.json", json::array({{{"name", "Root"}}}));
  Start();
  SceneObject& object = engine->CreateObject("Faulty");
  auto& button = object.AddComponent<Button>();
  button.onClick.AddListener([] { throw std::runtime_error("listener failed"); });
  auto& quiet = object.AddComponent<Quiet>();
  int reads = 0;
  const Subscription watch = Watch<int>(
      quiet,
      [&reads]() -> int {
        if (reads++ > 0)
          throw std::runtime_error("selector failed");
        return 0;
      },
      [](const int&) {});
  button.Click();
  engine->Frame(kFrame);
  EXPECT_TRUE(LogHas(LogLevel::Error, "Button on /Faulty: listener failed"));
  EXPECT_TRUE(LogHas(LogLevel::Error, "HookTestQuiet on /Faulty: selector failed"));
  // The watch goes on: the next frame reads again.
  engine->Frame(kFrame);
  EXPECT_EQ(reads, 3);
}

TEST_F(ComponentHooks, ExceptionWhileCreatedStillLeavesTheComponentRunning) {
  AddScene("00_one.json",
           json::array(
               {{{"name", "Root"}, {"components", {ProbeJson("bad", {{"throwIn", "created"}})}}}}));
  Start();
  EXPECT_TRUE(LogHas(LogLevel::Error, "Probe on /Root: probe failed in created"));
  EXPECT_EQ(Probe::EntriesOf("bad"), (Strings{"created", "activated", "firstFrame", "frame"}));
}

}  // namespace
}  // namespace engine::test_support

namespace engine::test_support {
namespace {

TEST_F(ComponentHooks, OnlyTheHooksATypeOverridesAreCalledAndEveryComponentStarts) {
  EXPECT_EQ(FrameHooksOf<Quiet>(), 0u);
  EXPECT_EQ(FrameHooksOf<FrameOnly>(), unsigned(kFrameHook));
  EXPECT_EQ(FrameHooksOf<StepperKind>(), unsigned(kPhysicsStepHook));
  EXPECT_EQ(FrameHooksOf<Probe>(), unsigned(kAllFrameHooks));

  // In creation order with a probe between them, and one of them shown only later: each starts
  // without a first-frame hook of its own and gets its hooks in the usual order.
  AddScene("00_one.json",
           json::array({{{"name", "A"},
                         {"components",
                          {{{"type", "HookTestFrameOnly"}, {"label", "frameOnly"}},
                           ProbeJson("p", {{"recordSteps", true}}),
                           {{"type", "HookTestStepper"}, {"label", "stepper"}},
                           {{"type", "HookTestQuiet"}}}}},
                        {{"name", "Later"},
                         {"active", false},
                         {"components", {{{"type", "HookTestFrameOnly"}, {"label", "later"}}}}}}));
  Install();
  engine->LoadScene(0);
  engine->Frame(0.02f);
  EXPECT_EQ(Probe::Journal(), (Strings{"p:created", "p:activated", "p:firstFrame", "p:physicsStep",
                                       "stepper:physicsStep", "frameOnly:frame", "p:frame"}));
  Probe::Journal().clear();
  Find("/Later")->SetActive(true);
  engine->Frame(0.02f);
  EXPECT_EQ(Probe::Journal(), (Strings{"p:physicsStep", "stepper:physicsStep", "frameOnly:frame",
                                       "p:frame", "later:frame"}));
}

}  // namespace
}  // namespace engine::test_support
