#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace engine {
namespace {

// Seeds found by search, whose draws include a raw value of exactly 1 or exactly 0: the ends
// of the float range.
constexpr std::uint64_t kSeedReachingOne = 24547;  // at draw 258
constexpr std::uint64_t kSeedReachingZero = 156;   // at draw 550

TEST(Random, FloatRangeIncludesBothEndsAndNeverLeavesThem) {
  // Bounds for which min + (max - min) * 1 rounds above max in float arithmetic.
  const float min = -82.9911575f;
  const float max = 65.9206696f;
  for (std::uint64_t seed : {kSeedReachingOne, kSeedReachingZero}) {
    Random random(seed);
    float low = max, high = min;
    for (int i = 0; i < 1000; ++i) {
      const float v = random.Range(min, max);
      ASSERT_GE(v, min) << "seed " << seed << " draw " << i;
      ASSERT_LE(v, max) << "seed " << seed << " draw " << i;
      low = std::min(low, v);
      high = std::max(high, v);
    }
    if (seed == kSeedReachingOne) {
      EXPECT_EQ(high, max);
    } else {
      EXPECT_EQ(low, min);
    }
  }
}

TEST(Random, ManyFloatDrawsStayInRange) {
  struct Case {
    float min, max;
  };
  for (const Case c : {Case{0, 1}, Case{-1.5f, 2.5f}, Case{0.1f, 0.3f}, Case{3, 3}}) {
    Random random(42);
    for (int i = 0; i < 100000; ++i) {
      const float v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
    }
  }
}

TEST(Random, IntRangeExcludesTheUpperEnd) {
  Random random(7);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i)
    seen.insert(random.Range(-1, 3));
  EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(Random, SameSeedSameSequence) {
  Random a(99), b(99), c(100);
  std::vector<float> fa, fb, fc;
  for (int i = 0; i < 50; ++i) {
    fa.push_back(a.Range(0.0f, 10.0f));
    fb.push_back(b.Range(0.0f, 10.0f));
    fc.push_back(c.Range(0.0f, 10.0f));
  }
  EXPECT_EQ(fa, fb);
  EXPECT_NE(fa, fc);
  a.Seed(99);
  EXPECT_EQ(a.Range(0.0f, 10.0f), fa[0]);
}

}  // namespace
}  // namespace engine
