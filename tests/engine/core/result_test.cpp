/*
 * Checks how an Error is put into words, and that Result and Status test true on success and
 * otherwise give access to their Error.
 */
#include "engine/core/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine {
namespace {

TEST(Error, TextGivesThePartsThereInTheirOrder) {
  struct Case {
    Error error;
    std::string text;
  };
  const Case cases[] = {
      {{"a.json", 3, 7, "", "syntax error"}, "a.json:3:7: syntax error"},
      {{"a.json", 3, 0, "", "too long"}, "a.json:3: too long"},
      {{"a.json", 0, 0, "/Stage/Ball", "KickController.kickingAngle: expected a number"},
       "a.json: /Stage/Ball: KickController.kickingAngle: expected a number"},
      {{"a.json", 2, 4, "/save", "not an object"}, "a.json:2:4: /save: not an object"},
      {{"", 0, 0, "", "no such scene"}, "no such scene"},
      {{"a.json", 0, 0, "", "cannot be read"}, "a.json: cannot be read"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.error.Text(), c.text);
}

TEST(Result, HoldsTheValueOrTheErrorAndMovesAValueOut) {
  Result<std::unique_ptr<int>> made = std::make_unique<int>(4);
  ASSERT_TRUE(made);
  EXPECT_EQ(**made, 4);
  // A unique_ptr can't be copied, so Value must be called on an rvalue to hand over ownership.
  const std::unique_ptr<int> taken = std::move(made).Value();
  EXPECT_EQ(*taken, 4);

  const Result<std::string> refused = Error{.file = "f", .what = "gone"};
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.GetError().Text(), "f: gone");

  // A default Status means success.
  const Status done;
  EXPECT_TRUE(done);
  const Status failed = Error{.what = "no"};
  ASSERT_FALSE(failed.Ok());
  EXPECT_EQ(failed.GetError().what, "no");
}

}  // namespace
}  // namespace engine
