/*
 * Pins down HalvePicture on small pictures with hand-computed results, then uses it as the
 * reference for RowHalving. HalvePicture takes a whole picture and its row stride and gives the
 * next smaller level. RowHalving is fed the same picture one row at a time and must reach the same
 * bytes for each number of halvings tried.
 */
#include "engine/render/gl/mip_chain.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values)
    out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

TEST(HalvePicture, SizesRoundDownAndNeverReachZero) {
  struct Case {
    int width, height, halfWidth, halfHeight;
  };
  // A side of 1 stays 1 while the other is still longer, so 1 x 4 gives 1 x 2. Only 1 x 1 gives 0
  // x 0 with no pixels, which tells a caller that the chain has ended.
  const Case cases[] = {{828, 1472, 414, 736}, {5, 3, 2, 1}, {1, 4, 1, 2},
                        {7, 1, 3, 1},          {2, 2, 1, 1}, {1, 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const std::vector<std::uint8_t> pixels(static_cast<size_t>(c.width) * c.height * 3, 9);
    const MipLevel level = HalvePicture(pixels.data(), c.width, c.height, c.width * 3, 3);
    EXPECT_EQ(level.width, c.halfWidth);
    EXPECT_EQ(level.height, c.halfHeight);
    EXPECT_EQ(level.pixels.size(), static_cast<size_t>(c.halfWidth) * c.halfHeight * 3);
    for (std::uint8_t p : level.pixels)
      ASSERT_EQ(p, 9);  // a flat picture stays flat at every level
  }
}

TEST(HalvePicture, EachPixelIsTheRoundedMeanOfItsBlockPerChannel) {
  // 4 x 2, two channels a pixel, rows padded to 10 bytes; the padding must never be read.
  const auto pixels = Bytes({0, 255, 1, 255, 10, 0, 20, 0, 99, 99,  //
                             2, 255, 3, 254, 30, 0, 41, 1, 99, 99});
  const MipLevel level = HalvePicture(pixels.data(), 4, 2, 10, 2);
  ASSERT_EQ(level.width, 2);
  ASSERT_EQ(level.height, 1);
  // (0+1+2+3)/4 = 1.5 rounds to 2; (255*3+254)/4 = 254.75 to 255; (10+20+30+41)/4 = 25.25 to 25.
  EXPECT_EQ(level.pixels, Bytes({2, 255, 25, 0}));
}

TEST(HalvePicture, AOnePixelWideSideAveragesAlongTheOtherOnly) {
  const auto column = Bytes({0, 100, 200, 255});  // 1 x 4, one channel
  const MipLevel level = HalvePicture(column.data(), 1, 4, 1, 1);
  ASSERT_EQ(level.width, 1);
  ASSERT_EQ(level.height, 2);
  // Pairs, not blocks of four: (0+100)/2 = 50, and (200+255)/2 = 227.5 rounds up to 228.
  EXPECT_EQ(level.pixels, Bytes({50, 228}));
}

TEST(HalvePicture, AnOddSideDropsItsLastRowAndColumn) {
  // 3 x 3 of one channel: the block at the top left is the only one; 7s lie outside it.
  const auto pixels = Bytes({4, 8, 7, 12, 16, 7, 7, 7, 7});
  const MipLevel level = HalvePicture(pixels.data(), 3, 3, 3, 1);
  ASSERT_EQ(level.width, 1);
  ASSERT_EQ(level.height, 1);
  // (4+8+12+16)/4 = 10; a 7 drawn into the mean would change it.
  EXPECT_EQ(level.pixels, Bytes({10}));
}

TEST(RowHalving, MakesFromRowsWhatHalvingTheWholePictureAsOftenMakesToTheByte) {
  struct Case {
    int width, height, channels;
  };
  const Case cases[] = {{41, 23, 3}, {40, 24, 4}, {1, 9, 3}, {9, 1, 4}, {7, 3, 3}, {2, 2, 4}};
  for (const Case& c : cases) {
    const size_t row = static_cast<size_t>(c.width) * c.channels;
    std::vector<std::uint8_t> pixels(row * c.height);
    // i / row is the row number, so the 29 shifts each row's pattern and a swapped or skipped row
    // shows.
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = static_cast<std::uint8_t>((i * 53 + i / row * 29) % 256);
    MipLevel expected{c.width, c.height, pixels};
    // Six is one more than the longest chain here needs: 41 x 23 goes 20 x 11, 10 x 5, 5 x 2, 2 x
    // 1, 1 x 1 in five. Zero must hand the rows back unchanged.
    for (int times = 0; times <= 6; ++times) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", halved " +
                   std::to_string(times) + " times");
      RowHalving halving(c.width, c.height, c.channels, times);
      // Rows go in from the top, and the last row of an odd height is added too, although halving
      // drops it. Take comes after the final row.
      for (int y = 0; y < c.height; ++y)
        halving.AddRow(pixels.data() + row * y);
      const MipLevel made = halving.Take();
      EXPECT_EQ(made.width, expected.width);
      EXPECT_EQ(made.height, expected.height);
      EXPECT_EQ(made.pixels, expected.pixels);
      // Halving stops at 1 x 1, as the chain does.
      MipLevel next = HalvePicture(expected.pixels.data(), expected.width, expected.height,
                                   expected.width * c.channels, c.channels);
      // An empty result means expected is already 1 x 1; keeping it lets the remaining rounds
      // compare against that size.
      if (!next.pixels.empty())
        expected = std::move(next);
    }
  }
}

}  // namespace
}  // namespace engine
