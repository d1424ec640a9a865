#include <gtest/gtest.h>

#include "project_fixture.h"

namespace engine::test_support {
namespace {

using Strings = std::vector<std::string>;
using json = engine::Json;

Strings Labels(const std::vector<Probe*>& probes) {
  Strings out;
  for (Probe* p : probes)
    out.push_back(p->label);
  return out;
}

class Lookups : public ProjectFixture {};

TEST_F(Lookups, FindComponentsInHierarchyOrder) {
  AddScene(
      "00_one.json",
      json::array({{{"name", "A"},
                    {"components", {ProbeJson("a")}},
                    {"children",
                     {{{"name", "Off"},
                       {"active", false},
                       {"components", {ProbeJson("off")}},
                       {"children", {{{"name", "Deep"}, {"components", {ProbeJson("deep")}}}}}},
                      {{"name", "C"}, {"components", {ProbeJson("c1"), ProbeJson("c2")}}}}}},
                   {{"name", "Kept"}, {"persistent", true}, {"components", {ProbeJson("kept")}}},
                   {{"name", "D"}, {"components", {ProbeJson("d")}}}}));
  Start();
  // The active scene's objects, then those that survive loads.
  EXPECT_EQ(Labels(engine->FindComponents<Probe>()), (Strings{"a", "c1", "c2", "d", "kept"}));
  EXPECT_EQ(Labels(engine->FindComponents<Probe>(true)),
            (Strings{"a", "off", "deep", "c1", "c2", "d", "kept"}));
}

TEST_F(Lookups, LayersByName) {
  AddScene("00_one.json", json::array({{{"name", "Ui"}, {"layer", "UI"}},
                                       {{"name", "Plain"}},
                                       {{"name", "ByNumber"}, {"layer", 8}}}));
  Start();
  EXPECT_EQ(engine->LayerFromName("Default"), 0);
  EXPECT_EQ(engine->LayerFromName("UI"), 5);
  EXPECT_EQ(engine->LayerFromName("Confetti"), 8);
  EXPECT_EQ(engine->LayerFromName("Nothing"), -1);
  EXPECT_EQ(engine->LayerName(5), "UI");
  EXPECT_EQ(engine->LayerName(40), "");
  EXPECT_EQ(Find("/Ui")->layer, 5);
  EXPECT_EQ(Find("/Plain")->layer, 0);
  EXPECT_EQ(Find("/ByNumber")->layer, 8);
}

// A second base, so the list must hold the component as that base, not as Component.
struct Tagged {
  virtual ~Tagged() = default;
  std::string label;
};
struct TaggedProbe : Component, Tagged {};

Strings TaggedLabels(const std::vector<Tagged*>& found) {
  Strings out;
  for (Tagged* t : found)
    out.push_back(t->label);
  return out;
}

TEST(TypeLookups, FollowCreationDestructionAndMovesAfterTheFirstLookup) {
  Engine engine({.echoLog = false});
  const auto add = [&](SceneObject& o, const std::string& label) {
    o.AddComponent<TaggedProbe>().label = label;
  };
  SceneObject& a = engine.CreateObject("A");
  SceneObject& b = engine.CreateObject("B");
  add(b, "b");
  add(a, "a");
  EXPECT_EQ(TaggedLabels(engine.FindComponents<Tagged>()), (Strings{"a", "b"}));

  // Joins in its place in the hierarchy, not at the end.
  SceneObject& child = engine.CreateObject("Child", &a.GetTransform());
  add(child, "child");
  EXPECT_EQ(TaggedLabels(engine.FindComponents<Tagged>()), (Strings{"a", "child", "b"}));

  // Moving an object moves its components in the order.
  child.GetTransform().SetParent(&b.GetTransform(), false);
  EXPECT_EQ(TaggedLabels(engine.FindComponents<Tagged>()), (Strings{"a", "b", "child"}));

  // Inactive objects only when asked for.
  b.SetActive(false);
  EXPECT_EQ(TaggedLabels(engine.FindComponents<Tagged>()), (Strings{"a"}));
  EXPECT_EQ(TaggedLabels(engine.FindComponents<Tagged>(true)), (Strings{"a", "b", "child"}));
  b.SetActive(true);

  // Gone from lookups at once, and from the list once the frame ends.
  engine.Destroy(a);
  EXPECT_EQ(TaggedLabels(engine.FindComponents<Tagged>()), (Strings{"b", "child"}));
  engine.Frame(1.0f / 60);
  EXPECT_EQ(TaggedLabels(engine.FindComponents<Tagged>()), (Strings{"b", "child"}));
  EXPECT_EQ(engine.FindComponent<Tagged>(), static_cast<Tagged*>(b.GetComponent<TaggedProbe>()));

  // Moved into the scene that survives loads: after the active scene's objects.
  SceneObject& c = engine.CreateObject("C");
  add(c, "c");
  engine.MarkPersistent(b);
  EXPECT_EQ(TaggedLabels(engine.FindComponents<Tagged>()), (Strings{"c", "b", "child"}));
}

}  // namespace
}  // namespace engine::test_support
