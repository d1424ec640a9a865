// A clip read straight from its text against the same text parsed and read by ReadClip: what the
// first takes must be the clip the second reads, to the bit, and a text it does not take is left
// to the second, which names the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/core/json.h"
#include "engine/core/json_reader.h"
#include "tests/support/clip_compare.h"
#include "tests/support/temp_files.h"

namespace engine {
namespace {

struct ClipReadBothWays {
  bool direct = false;    // taken straight from the text
  bool document = false;  // parsed and read by ReadClip
  std::string difference;
};

ClipReadBothWays ReadClipBothWays(const std::string& text) {
  ClipReadBothWays read;
  AnimationClip direct;
  read.direct = ReadClipText(text, direct);
  Json description;
  AnimationClip parsed;
  read.document = ParseJson(text, {"clip.json"}, description) && ReadClip(description, parsed);
  if (read.direct && read.document)
    read.difference = testing_support::ClipDifference(direct, parsed);
  return read;
}

TEST(ClipText, EveryClipOfTheAssetsIsReadStraightFromItsTextAsFromItsDocument) {
  int clips = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::string(STADIUM_SOURCE_ASSETS_DIR) + "/anim/clips")) {
    SCOPED_TRACE(entry.path().string());
    const ClipReadBothWays read =
        ReadClipBothWays(testing_support::ReadFile(entry.path().string()));
    EXPECT_TRUE(read.direct);
    EXPECT_TRUE(read.document);
    EXPECT_EQ(read.difference, "");
    ++clips;
  }
  EXPECT_GT(clips, 30);
}

TEST(ClipText, TakesWhatReadClipReadsTheSameAndLeavesTheRestToIt) {
  const std::string deep = "{\"x\": " + std::string(300, '[') + std::string(300, ']') + "}";
  struct Case {
    std::string text;
    bool direct;
  };
  const Case cases[] = {
      {"{}", true},
      {R"({"length": 2, "loop": true, "interpolation": "linear",
           "tracks": {"B": {"rotation": [[0, 1e1, -0.0, 18446744073709551615], [1, 2, 3, -4]],
                            "position": []}}})",
       true},
      // Bones out of order, one named with an escape: held in the order of their names.
      {R"({"tracks": {"b": {"rotation": [[0, 1, 2, 3]]}, "\u0041": {"position": [[0, 0, 0, 1]]},
                      "a": {}}})",
       true},
      // Keys ReadClip passes by, whatever they hold.
      {R"({"comment": {"x": [1, {"y": null}], "z": "\u00e9"}, "length": 1.5, "other": false})",
       true},
      // Events out of order, with keys of their own: held by time, the first of a time first.
      {R"({"events": [{"time": 1, "operation": "B", "note": [1]}, {"operation": "A", "time": 0.5},
                      {"time": 0.5, "operation": "\u0043"}]})",
       true},
      {" \n\t{ \"length\" : 0.25 , \"tracks\" : { } }\r\n ", true},
      // A key given twice, which the document keeps the last of.
      {R"({"length": 1, "length": 2})", false},
      {R"({"tracks": {"B": {"rotation": []}, "B": {"position": []}}})", false},
      {R"({"tracks": {"B": {"rotation": [], "rotation": [[0, 1, 2, 3]]}}})", false},
      {R"({"events": [{"time": 1, "time": 2, "operation": "A"}]})", false},
      {R"({"tracks": {"B": {"rotation": [[0, 1, 2, 3]]}}, "tracks": {}})", false},
      // Faults ReadClip names.
      {R"({"tracks": {"B": {"rotation": [[0, 1, 2]]}}})", false},
      {R"({"tracks": {"B": {"rotation": [[0, 1, 2, 3, 4]]}}})", false},
      {R"({"tracks": {"B": {"rotation": [[1, 0, 0, 0], [0, 0, 0, 0]]}}})", false},
      {R"({"tracks": {"B": {"rotation": [[0, "1", 2, 3]]}}})", false},
      {R"({"tracks": {"B": {"turn": []}}})", false},
      {R"({"tracks": {"B": []}})", false},
      {R"({"tracks": []})", false},
      {R"({"length": 0})", false},
      {R"({"length": -1})", false},
      {R"({"length": 1e-50})", false},
      {R"({"length": "1"})", false},
      {R"({"loop": 1})", false},
      {R"({"interpolation": "cubic"})", false},
      {R"({"events": [{"time": 1}]})", false},
      {R"({"events": [{"operation": 1, "time": 1}]})", false},
      {R"({"events": {}})", false},
      {"[1]", false},
      // Faults of the text, which ParseJson names.
      {"{} x", false},
      {"{", false},
      {R"({"length": 1,})", false},
      {R"({"length": 01})", false},
      {std::string("{}\0x", 4), false},
      {"\xEF\xBB\xBF{}", false},
      {"{\"tracks\": {\"\xC3\x28\": {}}}", false},
      {deep, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ClipReadBothWays read = ReadClipBothWays(c.text);
    EXPECT_EQ(read.direct, c.direct);
    if (read.direct) {
      EXPECT_TRUE(read.document);
      EXPECT_EQ(read.difference, "");
    }
  }
}

// Random damage to a clip's text: whatever of it is taken straight from the text is read the same
// from its document.
TEST(ClipText, DamagedClipsTakenFromTheTextAreTheClipsTheirDocumentsHold) {
  const std::string clip = testing_support::ReadFile(std::string(STADIUM_SOURCE_ASSETS_DIR) +
                                                     "/anim/clips/batter_swing.json");
  const std::string bytes = "0123456789-.eE+[]{},:\" \\ux";
  std::mt19937 random(11);
  int taken = 0;
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = clip;
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < changes; ++i)
      text[random() % text.size()] = bytes[random() % bytes.size()];
    const ClipReadBothWays read = ReadClipBothWays(text);
    if (read.direct) {
      ++taken;
      ASSERT_TRUE(read.document) << text;
      ASSERT_EQ(read.difference, "") << text;
    } else if (!read.document) {
      ++refused;
    }
  }
  // Both kinds are met often enough to tell.
  EXPECT_GT(taken, 100);
  EXPECT_GT(refused, 100);
}

}  // namespace
}  // namespace engine
