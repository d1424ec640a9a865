/*
 * Checks that a scene file with a fault in it is refused as a whole: the error is logged, the
 * running scene stays, and no object of the file is left behind. Most tests list a sound scene 0
 * and a faulty scene 1, start the engine on the first, ask for the second, run a few frames and
 * then look at the log, the active scene and the probes. The last test starts on a faulty file, so
 * there is no earlier scene to keep. The tables run many cases through one fixture, so each round
 * resets the scene list and tears the engine down itself.
 */
#include <gtest/gtest.h>

#include "engine/core/probe.h"
#include "engine/core/project_fixture.h"

namespace engine::test_support {
namespace {

using json = engine::Json;

// Scene 0 is sound; scene 1 is one of the faulty files below. Every faulty file also holds sound
// objects with probes, built before the fault is met.
class RefusedScene : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    AddScene("00_old.json", json::array({{{"name", "Old"}, {"components", {ProbeJson("old")}}}}));
  }
  // A new scene whose /New/Child has `child` merged into its description.
  static std::string NewScene(const json& child, const json& extraTop = json::object()) {
    json childDescription = {{"name", "Child"}, {"components", {ProbeJson("new-child")}}};
    // The merge is shallow: a key in `child` replaces the whole value, so passing "components"
    // drops the "new-child" probe unless the case names it again.
    childDescription.update(child);
    json scene = {
        {"objects",
         {{{"name", "New"}, {"components", {ProbeJson("new")}}, {"children", {childDescription}}},
          {{"name", "Second"}, {"components", {ProbeJson("new-second")}}}}}};
    // Lets a case put a key beside "objects" at the top of the file, as "lights" does below.
    scene.update(extraTop);
    return scene.dump(2);
  }
};

// Each message gives the path of the object at fault, then the field, then for arrays the
// zero-based index of the element: {"a", 2} fails at [1]. An object without a usable name is
// called by its index instead, as in /New/[0].
TEST_F(RefusedScene, IsRefusedWholeWithAMessageNamingFileObjectAndField) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;  // after "<file>: "
  };
  // The range cases sit just beyond one type but inside a wider one: 1e39 fits a double but not a
  // float, whose largest value is about 3.4e38, and 3000000000 fits 32 unsigned bits but not a
  // signed int. So the file parses, and the refusal has to come from the field.
  const Case cases[] = {
      {"unknown component type", NewScene({{"components", {{{"type", "NoSuchThing"}}}}}),
       "/New/Child: NoSuchThing: unknown component type"},
      {"unknown field", NewScene({{"components", {ProbeJson("new-child", {{"sped", 2}})}}}),
       "/New/Child: Probe.sped: no such field"},
      {"wrong value type",
       NewScene({{"components", {ProbeJson("new-child", {{"speed", "fast"}})}}}),
       "/New/Child: Probe.speed: expected a number"},
      {"wrong element type",
       NewScene({{"components", {ProbeJson("new-child", {{"names", {"a", 2}}})}}}),
       "/New/Child: Probe.names: [1]: expected a string"},
      {"dangling reference",
       NewScene({{"components", {ProbeJson("new-child", {{"target", "/New/Nobody"}})}}}),
       "/New/Child: Probe.target: no object at /New/Nobody"},
      {"component reference to the wrong type",
       json{{"objects",
             {{{"name", "New"}, {"components", {ProbeJson("new", {{"peer", "/Plain"}})}}},
              {{"name", "Plain"}}}}}
           .dump(),
       "/New: Probe.peer: /Plain has no component of the expected type"},
      {"unknown object key", NewScene({{"colour", "red"}}),
       "/New/Child: colour: not a key of an object"},
      {"bad layer name", NewScene({{"layer", "Nowhere"}}),
       "/New/Child: layer: no layer named \"Nowhere\""},
      {"layer number out of range", NewScene({{"layer", 32}}),
       "/New/Child: layer: expected a layer name or a number from 0 to 31"},
      {"position of two numbers", NewScene({{"position", {1, 2}}}),
       "/New/Child: position: expected an array of 3 numbers"},
      {"position with a text", NewScene({{"position", {1, "2", 3}}}),
       "/New/Child: position: expected an array of 3 numbers"},
      {"scale a float cannot hold", NewScene({{"scale", {1, -1e39, 1}}}),
       "/New/Child: scale: [1]: number out of range"},
      {"nameless object", NewScene({{"name", ""}}), "/New/[0]: name: expected a non-empty string"},
      {"persistent not a flag", NewScene({{"persistent", "yes"}}),
       "/New/Child: persistent: expected true or false"},
      {"active not a flag", NewScene({{"active", 1}}),
       "/New/Child: active: expected true or false"},
      // The template lookup walks descriptions not yet checked; a bad one later in the file is
      // still met in its turn.
      {"template lookup past a bad name",
       json{{"objects",
             {{{"name", "New"}, {"components", {ProbeJson("new", {{"objectTemplate", "/Later"}})}}},
              {{"name", 7}},
              {{"name", "Later"}}}}}
           .dump(),
       "/[1]: name: expected a non-empty string"},
      {"integer the field cannot hold",
       NewScene({{"components", {ProbeJson("new-child", {{"count", 3000000000u}})}}}),
       "/New/Child: Probe.count: expected an integer from -2147483648 to 2147483647"},
      {"number a float cannot hold",
       NewScene({{"components", {ProbeJson("new-child", {{"speed", 1e39}})}}}),
       "/New/Child: Probe.speed: number out of range"},
      {"unknown scene key", NewScene(json::object(), {{"lights", json::array()}}),
       "lights: not a key of a scene file"},
      {"no objects", R"({"comment": "empty"})", "expected {\"objects\": [...]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole table, so each round lists its scenes afresh; otherwise the
    // new file would not be scene 1.
    sceneList.clear();
    // The journal is reached through the class, not the engine, so it is emptied here to keep the
    // last round's "old" entries out of the exact list compared below.
    Probe::Journal().clear();
    AddScene("00_old.json", json::array({{{"name", "Old"}, {"components", {ProbeJson("old")}}}}));
    AddSceneText("01_new.json", c.text);
    Start();
    engine->LoadScene(1);
    Frames(2);

    const std::string file = (assets / "scenes" / "01_new.json").string();
    // The file's path must stand directly before the message, so an error blamed on another file
    // does not pass.
    EXPECT_TRUE(LogHas(LogLevel::Error, file + ": " + c.message))
        << (log->Texts(LogLevel::Error).empty() ? "" : log->Texts(LogLevel::Error).back());
    // The old scene is as it was, and nothing of the new one exists or ran.
    EXPECT_EQ(engine->ActiveScene().Name(), "00_old");
    ASSERT_NE(Find("/Old"), nullptr);
    // One "created" and one "activated" show that the old scene was not loaded again. There are
    // three "frame" entries although Frames(2) asks for two, as one frame has already run before
    // it.
    EXPECT_EQ(Probe::EntriesOf("old"),
              (std::vector<std::string>{"created", "activated", "firstFrame", "frame", "frame",
                                        "frame"}));
    EXPECT_EQ(Find("/New"), nullptr);
    // Only the case with the wrong component type has a /Plain; for the other cases this holds
    // anyway.
    EXPECT_EQ(Find("/Plain"), nullptr);
    EXPECT_EQ(Find("/Second"), nullptr);
    EXPECT_TRUE(Probe::EntriesOf("new").empty());
    EXPECT_TRUE(Probe::EntriesOf("new-child").empty());
    EXPECT_TRUE(Probe::EntriesOf("new-second").empty());
    // Counts what the engine holds, not what the journal says, so a left-over probe that never
    // wrote an entry is caught too.
    EXPECT_EQ(engine->FindComponents<Probe>(true).size(), 1u);
    // Ends this round's engine before the next Start. The test framework calls TearDown once more
    // after the test body, so it must bear being called twice in a row.
    TearDown();
  }
}

// The position counts lines and columns from 1. On the second line the two spaces, {"name": and
// "New" bring the first comma to column 17, so 2:18 is the second comma, the first character that
// cannot stand there.
TEST_F(RefusedScene, MalformedJsonNamesTheFileAndThePosition) {
  AddSceneText("01_new.json", "{\"objects\": [\n  {\"name\": \"New\",, }\n]}\n");
  Start();
  engine->LoadScene(1);
  Frames(1);
  const std::string file = (assets / "scenes" / "01_new.json").string();
  const auto errors = log->Texts(LogLevel::Error);
  ASSERT_FALSE(errors.empty());
  const std::string& e = errors.back();
  // Searching backwards from position 0 can only match at the start, so this asks for a prefix and
  // leaves the parser's further wording free.
  EXPECT_EQ(e.rfind(file + ":2:18: syntax error", 0), 0u) << e;
  EXPECT_NE(Find("/Old"), nullptr);
}

TEST_F(RefusedScene, NumbersNoDoubleHoldsAndDeepNestingAreRefusedWithoutACrash) {
  // Each level opens an object and its "children" array and later closes both, so the text is
  // balanced and valid JSON; only its depth of 20,000 levels is at fault.
  std::string deep;
  for (int i = 0; i < 20000; ++i)
    deep += R"({"name": "A", "children": [)";
  deep += R"({"name": "New"})";
  for (int i = 0; i < 20000; ++i)
    deep += "]}";
  struct Case {
    const char* what;
    std::string text;
    std::string message;  // after "<file>"
  };
  // Positions follow the file name without a space and point at the start of the number: in the
  // second case column 43 is the minus sign. Column 25 in the third is the byte \xff, which UTF-8
  // never uses. The nesting message is given only up to the third level of its path.
  const Case cases[] = {
      {"a number too large for a double",
       "{\"objects\": [\n  {\"name\": \"New\", \"position\": [1e400, 0, 0]}]}",
       ":2:32: number out of range: 1e400"},
      {"a negative one", "{\"objects\": [{\"name\": \"New\", \"scale\": [1, -2e999, 1]}]}",
       ":1:43: number out of range: -2e999"},
      {"invalid UTF-8 in a name", "{\"objects\": [{\"name\": \"N\xff\"}]}", ":1:25: syntax error"},
      {"20,000 levels of children", R"({"objects": [)" + deep + "]}",
       ": nested deeper than 256 levels at /objects/0/children/0/children/0/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sceneList.clear();
    AddScene("00_old.json", json::array({{{"name", "Old"}, {"components", {ProbeJson("old")}}}}));
    AddSceneText("01_new.json", c.text);
    Start();
    engine->LoadScene(1);
    Frames(1);
    const std::string file = (assets / "scenes" / "01_new.json").string();
    EXPECT_TRUE(LogHas(LogLevel::Error, file + c.message))
        << (log->Texts(LogLevel::Error).empty() ? "" : log->Texts(LogLevel::Error).back());
    EXPECT_EQ(engine->ActiveScene().Name(), "00_old");
    EXPECT_NE(Find("/Old"), nullptr);
    TearDown();
  }
}

// With the scene from SetUp taken off the list, the bad file becomes scene 0, the one the engine
// starts with.
TEST_F(RefusedScene, FaultyStartUpSceneLeavesAnEmptyEngineThatStillRuns) {
  sceneList.clear();
  AddSceneText("00_bad.json", NewScene({{"components", {{{"type", "NoSuchThing"}}}}}));
  Start();
  Frames(2);
  EXPECT_TRUE(LogHas(LogLevel::Error, "NoSuchThing: unknown component type"));
  EXPECT_TRUE(engine->ActiveScene().Roots().empty());
  // The file also holds the sound probes "new" and "new-second", so an empty journal shows that
  // they did not run either.
  EXPECT_TRUE(Probe::Journal().empty());
}

}  // namespace
}  // namespace engine::test_support
