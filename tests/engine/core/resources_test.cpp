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
  bool loaded = false;
  void OnLoaded() override { loaded = true; }
};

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
  TempDir dir{"resources"};
  Resources resources;
};

TEST_F(ResourceLoading, SettingsRecordLoadsThroughItsRegisteredFields) {
  WriteFile(dir.Path() / "ScriptableObjects" / "Tuning.json",
            R"({"gravity": -4.5, "title": "Windy", "steps": [1, 2.5]})");
  auto* record = resources.Load<TuningRecord>("ScriptableObjects/Tuning");
  ASSERT_NE(record, nullptr);
  EXPECT_FLOAT_EQ(record->gravity, -4.5f);
  EXPECT_EQ(record->lives, 3);  // not in the file: the default
  EXPECT_EQ(record->title, "Windy");
  EXPECT_EQ(record->steps, (std::vector<float>{1, 2.5f}));
  EXPECT_TRUE(record->loaded);
  EXPECT_EQ(record->ResourcePath(), "ScriptableObjects/Tuning");
  // Cached: the same record again.
  EXPECT_EQ(resources.Load<TuningRecord>("ScriptableObjects/Tuning"), record);

  Ref<TuningRecord> ref = record;
  resources.Clear();
  EXPECT_FALSE(ref);
}

TEST_F(ResourceLoading, MissingOrFaultyRecordGivesNullAndSaysWhy) {
  WriteFile(dir.Path() / "Bad" / "Type.json", R"({"gravity": "down"})");
  WriteFile(dir.Path() / "Bad" / "Field.json", R"({"wind": 3})");
  WriteFile(dir.Path() / "Bad" / "Json.json", R"({"gravity": )");
  struct Case {
    const char* path;
    const char* message;
  };
  for (const Case c : {Case{"ScriptableObjects/Nothing", "not found"},
                       Case{"Bad/Type", "TuningRecord.gravity: expected a number"},
                       Case{"Bad/Field", "wind: no such field"},
                       Case{"Bad/Json", "Json.json:1:12: syntax error"}}) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_EQ(resources.Load(typeid(TuningRecord), c.path, error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST_F(ResourceLoading, PathsThatLeaveTheAssetsFolderAreRefused) {
  // A record outside the assets folder that a bad path would reach.
  TempDir outside("outside");
  WriteFile(outside.Path() / "Outside.json", R"({"lives": 9})");
  WriteFile(dir.Path() / "Inside.json", R"({"lives": 1})");
  const std::string name = outside.Path().filename().string();
  for (const std::string& path :
       {"../" + name + "/Outside", "Sub/../../" + name + "/Outside",
        (outside.Path() / "Outside").string(), "..\\" + name + "\\Outside", std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Resources::IsSafePath(path));
    EXPECT_EQ(resources.FindFile(path, {".json"}), "");
    EXPECT_EQ(resources.Load<TuningRecord>(path), nullptr);
  }
  EXPECT_NE(resources.Load<TuningRecord>("Inside"), nullptr);
}

}  // namespace
}  // namespace engine::test_support
