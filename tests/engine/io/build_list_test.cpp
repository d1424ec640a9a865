/*
 * Checks how a project's scene files become scenes numbered from 0, how a scene is loaded again
 * after its file changed, and which scene lists and layer settings are refused. Most tests add
 * scenes through the fixture and then look at the engine; the faulty lists are written by hand and
 * opened with SceneFiles directly. A refusal has to name the file at fault.
 */
#include "engine/io/scene_files.h"

#include <gtest/gtest.h>

#include "engine/core/project_fixture.h"

namespace engine::test_support {
namespace {

using json = engine::Json;

class BuildList : public ProjectFixture {};

TEST_F(BuildList, NamesScenesByIndex) {
  AddScene("00_startup.json", json::array());
  AddScene("01_soccer.json", json::array());
  AddScene("02_golf.json", json::array());
  Install();
  const SceneSource* source = engine->GetSceneSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(engine->SceneCount(), 3);
  EXPECT_EQ(source->Name(1), "01_soccer");
  EXPECT_EQ(source->FileName(2), "02_golf.json");
  // An index past either end gives an empty name and is no error.
  EXPECT_EQ(source->Name(3), "");
  EXPECT_EQ(source->FileName(-1), "");
  // A frame is run between asking for a scene and looking at which one is active.
  engine->LoadScene(2);
  Frames(1);
  EXPECT_EQ(engine->ActiveScene().Name(), "02_golf");
  EXPECT_EQ(engine->ActiveScene().BuildIndex(), 2);
}

// A scene loaded again is built from the document parsed the last time only while its file reads
// the same: an edit of the same length made at once (as a watched stage's may be) is seen.
TEST_F(BuildList, ASceneLoadedAgainIsItsFileAsItReadsNow) {
  AddScene("00_startup.json", json::array({{{"name", "Aa"}}}));
  Start();
  ASSERT_NE(Find("/Aa"), nullptr);
  engine->LoadScene(0);
  Frames(1);
  EXPECT_NE(Find("/Aa"), nullptr);
  AddScene("00_startup.json", json::array({{{"name", "Bb"}}}));
  engine->LoadScene(0);
  Frames(1);
  EXPECT_EQ(Find("/Aa"), nullptr);
  EXPECT_NE(Find("/Bb"), nullptr);
  // The document breaks off in the middle of its array. The load fails with an error naming the
  // file and line, and the scene already there stays, so /Bb is still found.
  AddSceneText("00_startup.json", "{\"objects\": [");
  engine->LoadScene(0);
  Frames(1);
  EXPECT_TRUE(LogHas(LogLevel::Error, "00_startup.json:1:"));
  EXPECT_NE(Find("/Bb"), nullptr);
}

TEST_F(BuildList, FaultyListIsRefused) {
  struct Case {
    const char* what;
    std::string list;
    std::string message;
  };
  const Case cases[] = {
      {"not JSON", "{scenes", "list.json:1:2: syntax error"},
      {"no scenes", R"({"scenes": []})", "expected a non-empty array"},
      {"a number", R"({"scenes": ["00_a.json", 3]})", "scenes[1]"},
      {"leaves the folder", R"({"scenes": ["../00_a.json"]})", "scenes[0]"},
      {"absolute", R"({"scenes": ["/etc/passwd"]})", "scenes[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(assets / "scenes" / "list.json", c.list);
    // A new object for each case, so the count of 0 after the refusal owes nothing to an earlier
    // list.
    SceneFiles files;
    const Status opened = files.Open((assets / "scenes").string(), "list.json");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.GetError().file, (assets / "scenes" / "list.json").string());
    EXPECT_NE(opened.GetError().Text().find(c.message), std::string::npos)
        << opened.GetError().Text();
    EXPECT_EQ(files.Count(), 0);
  }
}

TEST_F(BuildList, ProjectSettingsNameTheLayers) {
  WriteAsset("project.json", R"({"layers": {"3": "Ball", "31": "Last"}})");
  AddScene("00_one.json", json::array());
  Install();
  // Layers are keyed by their number written as text. 31 is accepted and 32 refused below, and
  // layer 0 keeps its name though the settings do not mention it.
  EXPECT_EQ(engine->LayerFromName("Ball"), 3);
  EXPECT_EQ(engine->LayerFromName("Last"), 31);
  EXPECT_EQ(engine->LayerName(0), "Default");

  for (const char* bad : {R"({"layers": {"32": "TooHigh"}})", R"({"layers": {"x": "Letter"}})",
                          R"({"layers": {"4": 4}})", R"({"layers": []})", "[1]"}) {
    SCOPED_TRACE(bad);
    WriteAsset("project.json", bad);
    const Status loaded = LoadProjectSettings(*engine);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.GetError().file, (assets / "project.json").string());
  }
}

}  // namespace
}  // namespace engine::test_support
