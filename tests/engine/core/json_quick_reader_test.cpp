/*
 * Holds QuickReadJson to the JSON library as its reference: the same text goes to both, the
 * verdicts must agree, and where both accept, SameTree compares the two trees more strictly than
 * == does. LibraryTree supplies the library's verdict and tree for the hand-written and the
 * damaged texts. The inputs run from real asset files through chosen valid and faulty texts to
 * nesting around a given limit and seeded random damage. After a refusal only the false result is
 * checked, not what was left in the output.
 */
#include "engine/core/json_quick_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/core/json.h"
#include "engine/core/json_reader.h"
#include "tests/support/asset_texts.h"
#include "tests/support/temp_files.h"

namespace engine {
namespace {

using json = engine::Json;

// Equal as the library's own == is not: numbers of the same kind, doubles to the bit.
::testing::AssertionResult SameTree(const json& a, const json& b, const std::string& at = "") {
  // The library's == compares numbers across kinds, so 1 and 1.0 would pass as equal. Comparing
  // the types first tells signed, unsigned and floating numbers apart, and lets the branches below
  // test the kind of `a` alone.
  if (a.type() != b.type())
    return ::testing::AssertionFailure()
           << at << ": " << a.type_name() << " against " << b.type_name() << " (" << a.dump()
           << ", " << b.dump() << ")";
  if (a.is_number_float()) {
    const double x = a.get<double>();
    const double y = b.get<double>();
    // Comparing the bytes tells -0.0 from 0.0, which == calls equal, and catches a value rounded
    // differently in its last bit.
    if (std::memcmp(&x, &y, sizeof x) != 0)
      return ::testing::AssertionFailure() << at << ": " << x << " against " << y;
  } else if (a.is_object()) {
    if (a.size() != b.size())
      return ::testing::AssertionFailure()
             << at << ": " << a.size() << " keys against " << b.size();
    // The sizes are equal here, so one end test serves both iterators. Walking in step checks the
    // order of the keys as well as their presence.
    for (auto it = a.begin(), other = b.begin(); it != a.end(); ++it, ++other) {
      if (it.key() != other.key())
        return ::testing::AssertionFailure()
               << at << ": key " << it.key() << " against " << other.key();
      // The path grows on the way down, as in "/b/3" for the fourth item under "b", and the first
      // difference found is passed up unchanged.
      if (auto same = SameTree(it.value(), other.value(), at + "/" + it.key()); !same)
        return same;
    }
  } else if (a.is_array()) {
    if (a.size() != b.size())
      return ::testing::AssertionFailure()
             << at << ": " << a.size() << " items against " << b.size();
    for (size_t i = 0; i < a.size(); ++i) {
      if (auto same = SameTree(a[i], b[i], at + "/" + std::to_string(i)); !same)
        return same;
    }
  } else if (a != b) {
    // Strings, booleans, nulls and integers of one kind end up here, where == is exact.
    return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
  }
  return ::testing::AssertionSuccess();
}

// What the library makes of `text`, or null when it refuses it.
json LibraryTree(const std::string& text, bool& accepted) {
  // Asked first because parse throws on text it refuses. The text "null" also gives a null tree,
  // so callers must go by `accepted`, not by the result.
  accepted = json::accept(text);
  return accepted ? json::parse(text) : json();
}

TEST(JsonQuickReader, ReadsEveryAssetFileAsTheLibraryDoes) {
  const auto texts = testing_support::AssetJsonTexts();
  for (const auto& [file, text] : texts) {
    SCOPED_TRACE(file);
    json quick;
    ASSERT_TRUE(QuickReadJson(text, quick, kMaxJsonDepth));
    EXPECT_TRUE(SameTree(quick, json::parse(text)));
  }
  // Without this, an asset list that came back empty would pass with nothing compared.
  EXPECT_GT(texts.size(), 50u);
}

TEST(JsonQuickReader, WellFormedTextGivesTheLibrarysTree) {
  // Number kinds matter at the edges: 18446744073709551615 is 2^64 - 1 and stays an unsigned
  // integer, while the next value up must become a double. For a repeated key the last value wins,
  // so the "dup" object ends with three keys and "dup" holding {"x": 2}.
  const char* const cases[] = {
      "0",
      "-0",
      "  \t\r\n[1]\n ",
      "18446744073709551615",  // the largest unsigned
      "18446744073709551616",  // one past it: a double
      "-9223372036854775808",  // the most negative integer
      "-9223372036854775809",  // one past it: a double
      "[1e5, 1E-5, 0.1, -0.0, 2.5e+3, 1.7976931348623157e308, 0.30000000000000004, 1e-300]",
      "123456789012345678901234567890",
      R"("caf\u00e9 \ud83d\ude00 \u0000 \"\\\/\b\f\n\r\t")",
      R"("\u00E9\u00e9\uFFFF")",
      "\"\xE3\x82\xB9\xE3\x82\xBF\xE3\x82\xB8\xE3\x82\xA2\xE3\x83\xA0 \xC3\xA9 \xF0\x9F\x98\x80 "
      "\xF4\x8F\xBF\xBF \xED\x9F\xBF \xEE\x80\x80\"",
      R"({"dup": 1, "b": [true, false, null, {}, []], "dup": {"x": 2}, "": "empty key"})",
      R"({ "a" : { "b" : [ [ ] , { } , "" ] } , "z":0 })",
      // Members read out of order, a key three times with others between, keys with escapes
      // that equal plain ones: the object holds them in order, each key's last value.
      R"({"z": 1, "y": {"c": 3, "b": 2, "a": 1}, "x": [{"q": 1, "p": 2}], "w": "s"})",
      R"({"k": 1, "a": 2, "k": [3], "b": 4, "k": {"n": 5}})",
      R"({"\u0061": 1, "a": {"\u0062": 2, "b": 3}, "b\n": 3, "b": 4, "\"": 5, "": 6})",
      "\"a string longer than any small-string buffer holds, with no escapes at all\"",
  };
  for (const std::string text : cases) {
    SCOPED_TRACE(text);
    bool accepted = false;
    const json library = LibraryTree(text, accepted);
    // Guards the table itself: a text the library refused would leave a null tree to compare with.
    ASSERT_TRUE(accepted);
    json quick;
    ASSERT_TRUE(QuickReadJson(text, quick, kMaxJsonDepth));
    EXPECT_TRUE(SameTree(quick, library));
  }
}

TEST(JsonQuickReader, GivesUpOnEveryFaultTheLibraryRefuses) {
  // Strings rather than character pointers, because two cases hold a NUL byte and are built with
  // explicit lengths, 7 and 5. A pointer would end them at the NUL.
  const std::string cases[] = {
      "",
      " ",
      "[",
      "]",
      "{",
      "[1,]",
      "[,1]",
      "{\"a\":1,}",
      "{\"a\" 1}",
      "{1: 2}",
      "{\"a\":}",
      "[1 2]",
      "{} {}",
      "tru",
      "nul",
      "falsey",
      "True",
      "01",
      "-01",
      "1.",
      ".5",
      "+1",
      "-",
      "1e",
      "1e+",
      "1.e5",
      "--1",
      "0x10",
      "1e400",
      "-1e400",
      "[1e309]",
      "NaN",
      "Infinity",
      "\"abc",
      "\"\x01\"",
      "\"tab\tin text\"",
      "\"\\x\"",
      "\"\\u12\"",
      "\"\\u12G4\"",
      "\"\\ud800\"",
      "\"\\udc00\"",
      "\"\\ud800\\u0041\"",
      "\"\\ud800x\"",
      "\"\xC0\xAF\"",
      "\"\xC1\xBF\"",
      "\"\xE0\x80\xAF\"",
      "\"\xED\xA0\x80\"",
      "\"\xF0\x80\x80\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xF5\x80\x80\x80\"",
      "\"\xFF\"",
      "\"\x80\"",
      "\"\xE2\x82\"",
      "\"\xE2\x82",
      "\"\xC3",
      std::string("[1,\0 2]", 7),
      std::string("\"a\0b\"", 5),
      "/* comment */ 1",
      "[1] // x",
      "'single'",
      "{\"a\":1 \"b\":2}",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // Starts as true so that the check below passes only if LibraryTree really cleared it.
    bool accepted = true;
    LibraryTree(text, accepted);
    ASSERT_FALSE(accepted);
    json quick;
    EXPECT_FALSE(QuickReadJson(text, quick, kMaxJsonDepth));
  }
}

TEST(JsonQuickReader, NestingIsHeldToTheLimitTheLibraryReaderHolds) {
  // Gives [[[[1]]]]: four arrays, which pass at limit 4 and fail at 3. The number inside is no
  // level of its own.
  const std::string deepest = std::string(4, '[') + "1" + std::string(4, ']');
  // Objects count like arrays: object, array, object, array make four levels here too.
  const std::string mixed = R"({"a": [{"b": [1]}]})";
  json out;
  EXPECT_TRUE(QuickReadJson(deepest, out, 4));
  EXPECT_FALSE(QuickReadJson(deepest, out, 3));
  EXPECT_TRUE(QuickReadJson(mixed, out, 4));
  EXPECT_FALSE(QuickReadJson(mixed, out, 3));
  // Far deeper than any stack could walk: given up on at the limit, before the recursion goes on.
  EXPECT_FALSE(QuickReadJson(std::string(200000, '['), out, kMaxJsonDepth));
}

// Damaged copies of a real file: whatever the quick reader accepts, the library reads the same,
// and what the library reads, the quick reader reads too (none of these holds a rarer form).
TEST(JsonQuickReader, DamagedFilesAreReadAsTheLibraryReadsThem) {
  const std::string original =
      testing_support::ReadFile(std::string(STADIUM_SOURCE_ASSETS_DIR) + "/scenes/03_golf.json");
  // The edits below take a random number modulo the text's size, which needs a text that is not
  // empty.
  ASSERT_FALSE(original.empty());
  // Mostly JSON's own marks, digits and the letters of its literals, with pieces of UTF-8 and
  // bytes that no string may hold, so that edits often strike the grammar and not just the inside
  // of a string.
  const std::string bytes = "{}[],:\"\\0123456789.eE+-tfnu \n\xC3\xA9\xE3\x82\xB9\xFF\x01";
  // The fixed seed gives the same edits on each run, so the round number in a failure is enough to
  // find the text again.
  std::mt19937 random(24);
  int accepted = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string text = original;
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int e = 0; e < edits; ++e) {
      const size_t at = random() % text.size();
      const char byte = bytes[random() % bytes.size()];
      switch (random() % 3) {
        case 0:
          text[at] = byte;
          break;
        case 1:
          text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
          break;
        default:
          // Removes one to four bytes, or fewer at the end of the text, where erase stops by
          // itself.
          text.erase(at, 1 + random() % 4);
      }
    }
    bool libraryAccepts = false;
    const json library = LibraryTree(text, libraryAccepts);
    json quick;
    const bool quickAccepts = QuickReadJson(text, quick, kMaxJsonDepth);
    // Checks both directions at once: accepting too much fails as surely as refusing too much.
    ASSERT_EQ(quickAccepts, libraryAccepts) << "round " << round;
    if (quickAccepts) {
      ASSERT_TRUE(SameTree(quick, library)) << "round " << round;
      ++accepted;
    }
  }
  EXPECT_GT(accepted, 100);  // the damage leaves many copies well-formed: both paths are tried
}

}  // namespace
}  // namespace engine
