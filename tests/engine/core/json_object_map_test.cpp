#include "engine/core/json_object_map.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "tests/support/asset_texts.h"

namespace engine {
namespace {

// The library's own document, whose objects are ordered maps: what the program's document must
// read, walk and write exactly as.
using MapJson = nlohmann::json;

std::string MemberKeys(const Json& object) {
  std::string keys;
  for (const auto& [key, value] : object.items())
    keys += key + ",";
  return keys;
}

TEST(JsonObjectMap, EveryAssetFileIsWalkedAndWrittenAsTheOrderedMapDoes) {
  const auto texts = testing_support::AssetJsonTexts();
  for (const auto& [file, text] : texts) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Json::parse(text).dump(2), MapJson::parse(text).dump(2));
    EXPECT_EQ(Json::parse(text).dump(), MapJson::parse(text).dump());
  }
  EXPECT_GT(texts.size(), 50u);
}

TEST(JsonObjectMap, KeepsKeysInByteOrderOnceEachAsTheOrderedMapDoes) {
  const char* const cases[] = {
      R"({"z": 1, "y": {"c": 3, "b": 2, "a": 1}, "x": [{"q": 1, "p": 2}], "w": "s"})",
      R"({"k": 1, "a": 2, "k": 3, "b": 4, "k": {"n": 5}})",  // the last of a key met three times
      R"({"\u0061": 1, "a": 2, "b\n": 3, "b": 4, "": 5, "B": 6, "\u00e9": 7, "e": 8})",
      R"({"t": 20, "s": 19, "r": 18, "q": 17, "p": 16, "o": 15, "n": 14, "m": 13, "l": 12,
          "k": 11, "j": 10, "i": 9, "h": 8, "g": 7, "f": 6, "e": 5, "d": 4, "c": 3, "b": 2,
          "a": 1, "ab": 0, "a": -1})",
      R"({"longer than a small string holds": 1, "longer than a small string": 2})",
  };
  for (const std::string text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Json::parse(text).dump(), MapJson::parse(text).dump());
  }
  // Objects made in code, as the records and the preference store make theirs.
  const Json made = {{"volume", 0.5}, {"coins", 3}, {"a", {{"z", 1}, {"b", true}}}, {"coins", 4}};
  const MapJson mapped = {
      {"volume", 0.5}, {"coins", 3}, {"a", {{"z", 1}, {"b", true}}}, {"coins", 4}};
  EXPECT_EQ(made.dump(), mapped.dump());
  EXPECT_EQ(MemberKeys(made), "a,coins,volume,");
}

TEST(JsonObjectMap, LooksUpInsertsAndErasesAsAMap) {
  Json object = Json::object();
  object["m"] = 1;
  object["c"] = 2;
  object["x"] = 3;
  EXPECT_EQ(MemberKeys(object), "c,m,x,");

  // Inserting a key that is there keeps its value; [] gives the value that is there.
  EXPECT_FALSE(object.emplace("m", 9).second);
  EXPECT_EQ(object["m"], 1);
  EXPECT_TRUE(object.emplace("a", 4).second);
  EXPECT_EQ(MemberKeys(object), "a,c,m,x,");

  // Looked up by a view, without a string made of it.
  auto& members = object.get_ref<Json::object_t&>();
  EXPECT_EQ(members.find(std::string_view("c"))->second, 2);
  EXPECT_EQ(members.find(std::string_view("b")), members.end());
  EXPECT_TRUE(object.contains("x"));
  EXPECT_EQ(object.count("y"), 0u);
  EXPECT_EQ(object.at("a"), 4);
  EXPECT_THROW(static_cast<void>(members.at("nothing")), std::out_of_range);
  EXPECT_THROW(static_cast<void>(object.at("nothing")), Json::out_of_range);

  EXPECT_EQ(object.erase("c"), 1u);
  EXPECT_EQ(object.erase("c"), 0u);
  object.erase(object.find("a"));
  EXPECT_EQ(MemberKeys(object), "m,x,");

  // Equal when the members are; ordered as the ordered map's objects are.
  EXPECT_EQ(object, Json::parse(R"({"x": 3, "m": 1})"));
  EXPECT_NE(object, Json::parse(R"({"x": 3, "m": 2})"));
  EXPECT_LT(Json::parse(R"({"a": 1})"), Json::parse(R"({"b": 0})"));
  EXPECT_EQ(Json::parse(R"({"a": 1})") < Json::parse(R"({"a": 2})"),
            MapJson::parse(R"({"a": 1})") < MapJson::parse(R"({"a": 2})"));

  // From a map of the standard library, and back.
  const std::map<std::string, int> standard{{"b", 2}, {"a", 1}};
  const Json converted = standard;
  EXPECT_EQ(converted.dump(), R"({"a":1,"b":2})");
  EXPECT_EQ((converted.get<std::map<std::string, int>>()), standard);
}

// Random edits, the same on both documents: whatever the order, they hold and write the same.
TEST(JsonObjectMap, RandomEditsLeaveWhatTheOrderedMapLeaves) {
  std::mt19937 random(7);
  const auto key = [&random] { return std::string(1 + random() % 2, char('a' + random() % 12)); };
  for (int round = 0; round < 200; ++round) {
    Json object = Json::object();
    MapJson mapped = MapJson::object();
    for (int step = 0; step < 40; ++step) {
      const std::string k = key();
      const std::string other = key();
      const int value = static_cast<int>(random() % 100);
      switch (random() % 5) {
        case 0:
          object[k] = value;
          mapped[k] = value;
          break;
        case 1:
          object.emplace(k, value);
          mapped.emplace(k, value);
          break;
        case 2:
          EXPECT_EQ(object.erase(k), mapped.erase(k));
          break;
        case 3:
          if (mapped.contains(k) && !mapped[k].is_object())
            break;
          object[k]["inner"][other] = value;
          mapped[k]["inner"][other] = value;
          break;
        default:
          object.update(Json{{k, value}, {other, value + 1}});
          mapped.update(MapJson{{k, value}, {other, value + 1}});
      }
      ASSERT_EQ(object.dump(), mapped.dump()) << "round " << round << ", step " << step;
    }
  }
}

}  // namespace
}  // namespace engine
