/*
 * Checks how objects are copied from templates, which come either from an object in the scene,
 * named by a component's field, or from a JSON file under the assets. A test starts the engine,
 * gets the template through the spawner's probe or the resources, and calls Instantiate, which
 * gives the new object or null. The probes' journal then shows what a copy could see at its
 * creation and in what order its components ran. Other tests cover a template's lifetime and a
 * field that names no object.
 */
#include <gtest/gtest.h>

#include "engine/core/probe.h"
#include "engine/core/project_fixture.h"
#include "engine/io/object_template.h"
#include "support/loaded_asset.h"

namespace engine::test_support {
namespace {

using json = engine::Json;
using Strings = std::vector<std::string>;

// The cup's target is the relative path "./Lid", so each copy can be checked for pointing at its
// own lid and not at the template's.
class SceneTemplates : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    // The template sits under an inactive root, so the original never runs.
    AddScene("00_cups.json",
             json::array(
                 {{{"name", "Templates"},
                   {"active", false},
                   {"children",
                    {{{"name", "Cup"},
                      {"position", {5, 0, 0}},
                      {"components",
                       {ProbeJson("cup", {{"target", "./Lid"}, {"reportOnCreated", true}})}},
                      {"children", {{{"name", "Lid"}, {"components", {ProbeJson("lid")}}}}}}}}},
                  {{"name", "Spawner"},
                   {"components", {ProbeJson("spawner", {{"objectTemplate", "/Templates/Cup"}})}}},
                  {{"name", "Holder"}}}));
    AddScene("01_empty.json", json::array());
  }
};

TEST_F(SceneTemplates, CopyIsMadeWholeBeforeItsComponentsAreCreated) {
  Start();
  EXPECT_TRUE(Probe::EntriesOf("cup").empty());
  const ObjectTemplate* cup = Get<Probe>("/Spawner")->objectTemplate.Get();
  ASSERT_NE(cup, nullptr);

  // The position given here replaces the template's own x of 5, so the x=3 reported below proves
  // that the pose was set before the probe was created.
  SceneObject* copy = Instantiate(*engine, *cup, {3, 0, 0}, Quaternion(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Path(), "/Cup");
  // The copy's probe saw its reference, its child and its final position when created.
  EXPECT_EQ(Probe::EntriesOf("cup"),
            (Strings{"sees target=/Cup/Lid children=1 x=3", "created", "activated"}));
  EXPECT_EQ(Probe::EntriesOf("lid"), (Strings{"created", "activated"}));

  // A second copy below another object, with the template's own pose.
  SceneObject* second = Instantiate(*engine, *cup, &Find("/Holder")->GetTransform());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Path(), "/Holder/Cup");
  EXPECT_FLOAT_EQ(second->GetTransform().Position().x, 5);
  // Must be the lid below Holder; the first copy's /Cup/Lid would mean that the copies share a
  // reference.
  EXPECT_EQ(second->GetComponent<Probe>()->target->Path(), "/Holder/Cup/Lid");

  Frames(1);
  // Both copies use the name "lid", so their entries mix: each copy is created and activated in
  // turn, but in the frame both "firstFrame" entries come before either "frame".
  EXPECT_EQ(Probe::EntriesOf("lid"), (Strings{"created", "activated", "created", "activated",
                                              "firstFrame", "firstFrame", "frame", "frame"}));
}

TEST_F(SceneTemplates, TemplateGoesWithItsScene) {
  Start();
  // Held as a Ref, which turns false once its template is gone; a plain pointer could not be
  // tested after the scene change.
  Ref<ObjectTemplate> cup = Get<Probe>("/Spawner")->objectTemplate;
  ASSERT_TRUE(cup);
  engine->LoadScene(1);
  Frames(1);
  EXPECT_FALSE(cup);
}

TEST_F(SceneTemplates, TemplateFieldNamingNoObjectIsRefused) {
  sceneList.clear();
  AddScene("00_cups.json",
           json::array({{{"name", "Spawner"},
                         {"components", {ProbeJson("spawner", {{"objectTemplate", "/Nope"}})}}}}));
  Start();
  EXPECT_TRUE(LogHas(LogLevel::Error, "/Spawner: Probe.objectTemplate: no object at /Nope"));
  // The spawner itself is sound apart from this field, yet it is not kept without its template.
  EXPECT_EQ(Find("/Spawner"), nullptr);
}

TEST_F(SceneTemplates, TemplateFromAFileUnderTheAssets) {
  // "." names the object that holds the component, so in a copy the target must be the copy
  // itself.
  WriteAsset("System/Box.json",
             json{{"name", "Box"}, {"components", {ProbeJson("box", {{"target", "."}})}}}.dump());
  WriteAsset("System/Broken.json",
             json{{"name", "Broken"}, {"components", {{{"type", "NoSuchThing"}}}}}.dump());
  Start();
  auto* box = testing_support::LoadedAsset<ObjectTemplate>(engine->GetResources(), "System/Box");
  ASSERT_NE(box, nullptr);
  SceneObject* made = Instantiate(*engine, *box);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetComponent<Probe>()->target.Get(), made);

  auto* broken =
      testing_support::LoadedAsset<ObjectTemplate>(engine->GetResources(), "System/Broken");
  // The asset is there although its component type is unknown; it is Instantiate that fails,
  // returning null and leaving no half-made object.
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(Instantiate(*engine, *broken), nullptr);
  EXPECT_TRUE(LogHas(LogLevel::Error, "System/Broken.json: /Broken: NoSuchThing"));
  EXPECT_EQ(Find("/Broken"), nullptr);
}

}  // namespace
}  // namespace engine::test_support
