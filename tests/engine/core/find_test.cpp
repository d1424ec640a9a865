#include <gtest/gtest.h>

#include "project_fixture.h"

namespace engine::test_support {
namespace {

using Strings = std::vector<std::string>;
using nlohmann::json;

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

}  // namespace
}  // namespace engine::test_support
