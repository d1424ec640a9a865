/*
 * Loads JSON settings records from a temporary assets folder and checks the values, the cache, the
 * errors and the refused paths. The static registration ties the record's JSON keys to its C++
 * members, and a load by path without ".json" fills the record through it. Every test gets a
 * folder and a cache of its own, so a record loaded in one can't satisfy a load in another.
 */
#include "engine/core/resources.h"

#include <gtest/gtest.h>

#include "engine/core/type_table.h"
#include "project_fixture.h"

namespace engine::test_support {
namespace {

// A settings record as the game keeps them: fields read from "<path>.json".
class TuningRecord : public Asset {
 public:
  float gravity = -9.8f;
  int lives = 3;
  std::string title;
  std::vector<float> steps;
  // Not registered below, so a file can't set it: true means that OnLoaded ran.
  bool loaded = false;
  void OnLoaded() override { loaded = true; }
};

// The name given here is also the prefix of field errors, as in "TuningRecord.gravity: expected a
// number" below.
static const TypeRegistration<TuningRecord> tuningRecord{"TuningRecord", [](auto& t) {
                                                           t.Field("gravity",
                                                                   &TuningRecord::gravity);
                                                           t.Field("lives", &TuningRecord::lives);
                                                           t.Field("title", &TuningRecord::title);
                                                           t.Field("steps", &TuningRecord::steps);
                                                         }};

class ResourceLoading : public ::testing::Test {
 protected:
  ResourceLoading() : resources(dir.Path().string()) {}
  // Must stay declared before resources: members are initialised in declaration order, and the
  // constructor passes this folder's path on.
  TempDir dir{"resources"};
  Resources resources;
};

TEST_F(ResourceLoading, SettingsRecordLoadsThroughItsRegisteredFields) {
  WriteFile(dir.Path() / "ScriptableObjects" / "Tuning.json",
            R"({"gravity": -4.5, "title": "Windy", "steps": [1, 2.5]})");
  const Result<TuningRecord*> loaded = resources.Load<TuningRecord>("ScriptableObjects/Tuning");
  ASSERT_TRUE(loaded) << loaded.GetError().Text();
  TuningRecord* record = *loaded;
  EXPECT_FLOAT_EQ(record->gravity, -4.5f);
  EXPECT_EQ(record->lives, 3);  // not in the file: the default
  EXPECT_EQ(record->title, "Windy");
  EXPECT_EQ(record->steps, (std::vector<float>{1, 2.5f}));
  EXPECT_TRUE(record->loaded);
  EXPECT_EQ(record->ResourcePath(), "ScriptableObjects/Tuning");
  // Cached: the same record again.
  EXPECT_EQ(*resources.Load<TuningRecord>("ScriptableObjects/Tuning"), record);

  // Clear empties the Ref, but the raw pointer `record` gets no such notice and must not be used
  // after it.
  Ref<TuningRecord> ref = record;
  resources.Clear();
  EXPECT_FALSE(ref);
}

// The Error names the file that was read (none when nothing was found), the line and column of a
// syntax error, and what is wrong.
TEST_F(ResourceLoading, AMissingOrFaultyRecordIsRefusedNamingTheFileAndThePlace) {
  WriteFile(dir.Path() / "Bad" / "Type.json", R"({"gravity": "down"})");
  WriteFile(dir.Path() / "Bad" / "Field.json", R"({"wind": 3})");
  // The stray brace is the 14th character of the second line, counted from 1: two spaces, nine for
  // the quoted key, a colon, a space, then the brace. The table below expects 2 and 14.
  WriteFile(dir.Path() / "Bad" / "Json.json", "{\n  \"gravity\": }");
  // A folder with a matching name must count as not found, not as a file that fails to parse.
  fs::create_directories(dir.Path() / "Bad" / "Folder.json");
  struct Case {
    const char* path;
    const char* file;  // under the assets folder; empty for none
    int line;
    int column;
    const char* what;  // its start
  };
  for (const Case c :
       {Case{"ScriptableObjects/Nothing", "", 0, 0, "ScriptableObjects/Nothing not found"},
        Case{"Bad/Folder", "", 0, 0, "Bad/Folder not found"},
        Case{"Bad/Type", "Bad/Type.json", 0, 0, "TuningRecord.gravity: expected a number"},
        Case{"Bad/Field", "Bad/Field.json", 0, 0, "TuningRecord.wind: no such field"},
        Case{"Bad/Json", "Bad/Json.json", 2, 14, "syntax error"}}) {
    SCOPED_TRACE(c.path);
    const Result<TuningRecord*> loaded = resources.Load<TuningRecord>(c.path);
    ASSERT_FALSE(loaded);
    const Error& error = loaded.GetError();
    EXPECT_EQ(error.file, *c.file ? (dir.Path() / c.file).string() : "");
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.column, c.column);
    // rfind with start 0 can match only at the beginning, so this compares the prefix and leaves
    // the rest of the message free.
    EXPECT_EQ(error.what.rfind(c.what, 0), 0u) << error.what;
  }
  // A refused load leaves nothing in the cache, even when its file was found and read.
  EXPECT_EQ(resources.LoadedCount(), 0u);
}

TEST_F(ResourceLoading, PathsThatLeaveTheAssetsFolderAreRefused) {
  // A record outside the assets folder that a bad path would reach.
  TempDir outside("outside");
  // The file exists and holds a valid record, so a refusal comes from the path and not from a
  // missing file.
  WriteFile(outside.Path() / "Outside.json", R"({"lives": 9})");
  WriteFile(dir.Path() / "Inside.json", R"({"lives": 1})");
  const std::string name = outside.Path().filename().string();
  // "Sub/.." never leaves the folder and is refused all the same, as is the empty path.
  for (const std::string& path :
       {"../" + name + "/Outside", "Sub/../../" + name + "/Outside",
        "Sub//../../" + name + "/Outside", (outside.Path() / "Outside").string(),
        "..\\" + name + "\\Outside", std::string("Sub/.."), std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Resources::IsSafePath(path));
    EXPECT_EQ(resources.FindFile(path, {".json"}), "");
    const Result<TuningRecord*> refused = resources.Load<TuningRecord>(path);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.GetError().Text(), path + " not found");
  }
  EXPECT_TRUE(resources.Load<TuningRecord>("Inside"));
  // Two dots are refused only as a whole path segment; inside a longer name they are plain
  // characters.
  EXPECT_TRUE(Resources::IsSafePath("Sub/..Dots/Two..json"));
}

}  // namespace
}  // namespace engine::test_support
