/*
 * Checks how JSON text and files are read and refused, and how bad UTF-8 is repaired. The parsing
 * tests look at the returned Status and the output document together, since a refusal must both
 * explain itself and leave the document null. Nesting is tried at the limit, one past it and far
 * beyond, and large trees are also taken apart by FreeDocument. The file test works on a real
 * pipe, device link and folder in a temporary directory.
 */
#include "engine/core/json_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/json.h"
#include "engine/core/resources.h"
#include "engine/core/utf8.h"

namespace engine {
namespace {

using json = engine::Json;

TEST(JsonReader, RefusalsNameTheSourceTheLineAndTheColumn) {
  struct Case {
    const char* what;
    std::string text;
    int firstLine;
    std::string error;
  };
  // Columns count from 1. In the second line of the first case the "}" that breaks off "tru" is
  // the tenth byte, hence 2:10. A number out of range is reported where it starts, so 1e400 after
  // one space is at 2:2.
  const Case cases[] = {
      {"bad literal", "{\"a\": 1,\n \"b\": tru}", 1, "f.json:2:10: syntax error"},
      {"cut short", "{\"a\": [1, 2", 1, "f.json:1:11: syntax error"},
      {"empty", "", 1, "f.json:1:1: syntax error"},
      {"too large for a double", "[1,\n 1e400]", 1, "f.json:2:2: number out of range: 1e400"},
      {"too small for a double", "-1e400", 1, "f.json:1:1: number out of range: -1e400"},
      {"invalid UTF-8", "[\"ok\", \"\xff\"]", 1, "f.json:1:9: syntax error"},
      {"a line of a longer file", "{\"t\": }", 7, "f.json:7:7: syntax error"},
      {"a second document", "{} {}", 1, "f.json:1:4: syntax error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Holds a value beforehand, so the null check below shows that a refusal clears the output.
    json out = 5;
    const Status parsed = ParseJson(c.text, {"f.json", c.firstLine}, out);
    ASSERT_FALSE(parsed);
    const std::string error = parsed.GetError().Text();
    // Finding the text at position 0 means the message starts with it; further detail may follow.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_EQ(parsed.GetError().file, "f.json");
    EXPECT_TRUE(out.is_null());
  }
}

TEST(JsonReader, NestingPastTheLimitIsRefusedWithThePathWhereItGoesTooDeep) {
  // Two levels of "[" and "]" give [[1]].
  auto nested = [](int levels, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i)
      text += open;
    text += "1";
    for (int i = 0; i < levels; ++i)
      text += close;
    return text;
  };
  json out;
  EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth, "[", "]"), {"f"}, out));

  const Status deeper = ParseJson(nested(kMaxJsonDepth + 1, "[", "]"), {"f"}, out);
  ASSERT_FALSE(deeper);
  std::string error = deeper.GetError().Text();
  EXPECT_EQ(error.rfind("f: nested deeper than 256 levels at /0/0/0/", 0), 0u) << error;
  // Far deeper than any stack could walk.
  const Status farDeeper = ParseJson(nested(200000, "{\"children\": [", "]}"), {"f"}, out);
  ASSERT_FALSE(farDeeper);
  error = farDeeper.GetError().Text();
  EXPECT_EQ(error.rfind("f: nested deeper than 256 levels at /children/0/children/0/", 0), 0u)
      << error;
  EXPECT_NE(error.find("(256 levels)"), std::string::npos) << error;
  // The message must shorten the path: 256 levels of "/children/0" written out would be 128 times
  // 11, or 1408 characters.
  EXPECT_LT(error.size(), 200u);
}

TEST(JsonReader, ReadsWhatTheLibraryReads) {
  const std::string text =
      R"({"s": "caf\u00e9 \ud83d\ude00", "n": [0, -1, 18446744073709551615, 1.5e300, -0.0],)"
      R"( "o": {"a": null, "b": [true, false, {}, []]}, "dup": 1, "dup": 2})";
  json out;
  const Status parsed = ParseJson(text, {"f"}, out);
  ASSERT_TRUE(parsed) << parsed.GetError().Text();
  EXPECT_EQ(out, json::parse(text));
  // == also holds between numbers of different kinds, so the kind is checked apart: this value is
  // too large for a signed integer and must not turn into a double.
  EXPECT_TRUE(out["n"][2].is_number_unsigned());
}

// A pipe in a file's place held the program for ever, a link to a device filled its memory.
TEST(JsonReader, FreeDocumentLeavesNullWhateverTheDepth) {
  json parsed;
  ASSERT_TRUE(ParseJson(R"({"a": [1, "a string longer than a small one", {"b": [[], {}]}],
                            "c": {"d": null}})",
                        {"doc"}, parsed));
  FreeDocument(parsed);
  EXPECT_TRUE(parsed.is_null());
  // Deeper than ParseJson reads, as code may make one: the levels past the limit are the
  // destructor's.
  json deep = json::array();
  // Each pass wraps the tree in one more array, so 768 passes around the innermost array give 769
  // levels. The tree is moved, not copied, at each step.
  for (int i = 0; i < 3 * kMaxJsonDepth; ++i) {
    json outer = json::array();
    outer.push_back(std::move(deep));
    // Gives each level a sibling beside the deep branch, an object and a number by turns.
    outer.push_back(i % 2 == 0 ? json::object({{"k", "v"}}) : json(i));
    deep = std::move(outer);
  }
  FreeDocument(deep);
  EXPECT_TRUE(deep.is_null());
}

TEST(JsonReader, OnlyARegularFileIsRead) {
  // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X's.
  char folder[] = "/tmp/json-reader-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string pipe = std::string(folder) + "/pipe.json";
  const std::string device = std::string(folder) + "/device.json";
  const std::string file = std::string(folder) + "/file.json";
  // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends, so a reader
  // that did not check the kind of file would hang here instead of failing.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("{\"a\": 1}", f);
  std::fclose(f);
  for (const std::string& path : {pipe, device, std::string(folder)}) {
    SCOPED_TRACE(path);
    json out;
    const Status read = ReadJsonFile(path, out);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.GetError().Text(), path + ": not a regular file");
    const Result<std::string> text = ReadRegularFile(path);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.GetError().Text(), path + ": not a regular file");
  }
  json out;
  const Status read = ReadJsonFile(file, out);
  ASSERT_TRUE(read) << read.GetError().Text();
  EXPECT_EQ(out["a"], 1);
  // Removes the link to the device, not what it points to.
  std::filesystem::remove_all(folder);
}

TEST(ValidUtf8, ReplacesEachBadByteAndKeepsGoodSequences) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  // Each byte of a bad sequence is replaced by itself: the cut-off "\xE2\x82" gives two
  // replacement characters, and the overlong pair and triple give five together.
  const Case cases[] = {
      {"plain", "abc", "abc"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"a stray continuation", "a\x80z", "a" + r + "z"},
      {"a byte never used", "\xFF\xFE", r + r},
      {"cut short at the end", "ok\xE2\x82", "ok" + r + r},
      {"overlong", "\xC0\xAF\xE0\x80\xAF", r + r + r + r + r},
      {"a surrogate", "\xED\xA0\x80", r + r + r},
      {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"a NUL stays", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ValidUtf8(c.in), c.out);
  }
}

}  // namespace
}  // namespace engine
