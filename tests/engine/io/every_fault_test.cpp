/*
 * Runs BuildObjects on JSON full of faults in both of its modes, and on a sound file.
 * FindEveryFault must list all the faults in a fixed order, and RefuseAtFirstFault just the first;
 * after either, neither the scene nor the engine may hold anything that was built. A sound build
 * stays in the scene until DiscardScene removes it. Building and discarding happen inside a
 * creation batch that the caller opens and closes.
 */
#include <gtest/gtest.h>

#include "engine/core/probe.h"
#include "engine/core/project_fixture.h"
#include "engine/io/scene_files.h"

namespace engine::test_support {
namespace {

using json = engine::Json;

// One scene file with a fault of each kind, and an instance of a template that is not there
// with references into it.
class EveryFault : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    AddScene("00_startup.json", json::array());
    Install();
  }
  // Nine faults are spread over A, B with its children, and Gone. D has none of its own: its two
  // references point into Gone, whose template is missing, so they must not be reported as well.
  static json FaultyObjects() {
    return json::array(
        {{{"name", "A"},
          {"colour", "red"},
          {"components",
           {ProbeJson("a", {{"speed", "fast"}, {"count", 2}, {"sped", 1}}),
            {{"type", "NoSuchThing"}}}}},
         {{"name", "B"},
          {"layer", "Nowhere"},
          {"children", {{{"name", ""}}, {{"name", "C"}, {"position", {1, 2}}}}},
          {"components", {ProbeJson("b", {{"target", "/Nobody"}})}}},
         {{"name", "Gone"}, {"template", "figures/Missing"}},
         {{"name", "D"},
          {"components",
           {ProbeJson("d", {{"target", "/Gone/Head"}}), ProbeJson("e", {{"peer", "/Gone"}})}}}});
  }
  // Checks that nothing is left behind here, so that both modes are held to it. The scene is local
  // and ends with the call; only the result goes back to the test.
  BuildResult Build(BuildMode mode) {
    Scene scene("check", 1, "01_check.json");
    engine->BeginCreationBatch();
    BuildResult result = BuildObjects(*engine, FaultyObjects(), scene, nullptr, "f.json", mode);
    engine->EndCreationBatch();
    EXPECT_TRUE(scene.Roots().empty());
    EXPECT_TRUE(engine->FindComponents<Probe>(true).empty());
    return result;
  }
};

TEST_F(EveryFault, ACheckNamesEveryFaultAndKeepsNothing) {
  const BuildResult result = Build(BuildMode::FindEveryFault);
  // The faults follow the order of the objects in the file, with a child that has no usable name
  // given by its index, as in /B/[0]. B's bad reference comes last, though B stands before Gone.
  const std::vector<std::string> expected = {
      "f.json: /A: colour: not a key of an object (expected one of name, tag, layer, active, "
      "position, rotation, scale, components, children)",
      // Members by name, as the JSON reader keeps them.
      "f.json: /A: Probe.sped: no such field",
      "f.json: /A: Probe.speed: expected a number",
      "f.json: /A: NoSuchThing: unknown component type",
      "f.json: /B: layer: no layer named \"Nowhere\"",
      "f.json: /B/[0]: name: expected a non-empty string",
      "f.json: /B/C: position: expected an array of 3 numbers",
      "f.json: /Gone: template: figures/Missing not found",
      // The references settle once every object exists; those into the missing instance are not
      // faults of their own.
      "f.json: /B: Probe.target: no object at /Nobody",
  };
  EXPECT_EQ(result.problems, expected);
  EXPECT_EQ(result.error, expected.front());
  EXPECT_TRUE(result.roots.empty());
}

TEST_F(EveryFault, ALoadStopsAtTheFirst) {
  // The first fault is A's unknown key, the same one that heads the full list above.
  const BuildResult result = Build(BuildMode::RefuseAtFirstFault);
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.error, result.problems.front());
  EXPECT_NE(result.error.find("/A: colour: not a key of an object"), std::string::npos);
}

TEST_F(EveryFault, ASoundFileIsKeptForTheCallerToLookAt) {
  Scene scene("check", 1, "01_check.json");
  engine->BeginCreationBatch();
  const json objects = json::array(
      {{{"name", "Root"},
        {"persistent", true},
        {"components", {ProbeJson("root")}},
        {"children",
         {{{"name", "Leaf"}, {"components", {ProbeJson("leaf", {{"peer", ".."}})}}}}}}});
  const BuildResult result =
      BuildObjects(*engine, objects, scene, nullptr, "f.json", BuildMode::FindEveryFault);
  EXPECT_TRUE(result.problems.empty());
  ASSERT_EQ(scene.Roots().size(), 1u);
  // The leaf's peer was given as "..", which leads to its parent, so it must be the Probe on Root.
  EXPECT_EQ(scene.Find("/Root/Leaf")->GetComponent<Probe>()->peer.Get(),
            scene.Find("/Root")->GetComponent<Probe>());
  // Discarded before the batch ends. The empty journal below shows that no Probe logged a call
  // between being built and being removed.
  DiscardScene(*engine, scene);
  engine->EndCreationBatch();
  EXPECT_TRUE(scene.Roots().empty());
  EXPECT_TRUE(engine->FindComponents<Probe>(true).empty());
  EXPECT_TRUE(Probe::Journal().empty());
}

}  // namespace
}  // namespace engine::test_support
