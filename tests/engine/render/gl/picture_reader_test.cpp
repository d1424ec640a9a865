/*
 * Saves a small generated PNG and checks what ReadPicture makes of it: which halving of the file
 * becomes the first level, and that the levels below follow HalvePicture down to 1 x 1. Missing
 * files and pipes must come back as errors in the Result. PictureReader is then tested as a queue
 * over the same reads: Read returns a future, which is fulfilled by the reader's own thread, by
 * ReadAsked or by Wait, depending on how the reader was made.
 */
#include "engine/render/gl/picture_reader.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/render/screenshot.h"

namespace engine {
namespace {

// A 40 x 24 RGB picture whose every pixel differs from its neighbours, saved as a PNG.
class PictureFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from overwriting or removing
    // each other's file.
    file = (std::filesystem::temp_directory_path() /
            ("stadium_picture_reader_" + std::to_string(::getpid()) + ".png"))
               .string();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // The factors keep the first two channels below 256 without wrapping: 39 * 6 = 234 and 23
        // * 10 = 230. The third wraps on purpose.
        rgb.push_back(static_cast<std::uint8_t>(x * 6));
        rgb.push_back(static_cast<std::uint8_t>(y * 10));
        rgb.push_back(static_cast<std::uint8_t>((x * 7 + y * 13) % 256));
      }
    }
    const Status saved = SavePng(file, rgb, kWidth, kHeight);
    // A fatal failure in SetUp keeps the test body from running, so no test reads a file that was
    // not saved.
    ASSERT_TRUE(saved) << saved.GetError().Text();
  }
  void TearDown() override { std::filesystem::remove(file); }

  static constexpr int kWidth = 40, kHeight = 24;
  std::string file;
  std::vector<std::uint8_t> rgb;
};

TEST_F(PictureFile, KeepsTheLargestHalvingThatCoversTheSizeAskedAndEveryLevelBelow) {
  struct Case {
    int width, height;            // asked
    int firstWidth, firstHeight;  // the largest level kept
  };
  // The file halves to 20 x 12, 10 x 6, 5 x 3, 2 x 1 and 1 x 1, and the smallest level covering
  // both asked sides comes first. Asking 21 x 12 needs the full 40 x 24 because 20 is too narrow,
  // and 6 x 6 gets 10 x 6 because 5 x 3 is too small. A zero on either side asks for the whole
  // picture, and a size beyond the file's is not enlarged.
  const Case cases[] = {
      {0, 0, 40, 24},   {40, 24, 40, 24}, {100, 100, 40, 24}, {21, 12, 40, 24}, {20, 12, 20, 12},
      {20, 13, 40, 24}, {10, 6, 10, 6},   {6, 6, 10, 6},      {1, 1, 1, 1},     {0, 5, 40, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const Result<PictureLevels> read = ReadPicture(file, c.width, c.height);
    ASSERT_TRUE(read) << read.GetError().Text();
    const PictureLevels& picture = *read;
    EXPECT_EQ(picture.fileWidth, kWidth);
    EXPECT_EQ(picture.fileHeight, kHeight);
    EXPECT_EQ(picture.channels, 3);
    // Stops here on an empty list, since front and back below would be undefined on it.
    ASSERT_FALSE(picture.levels.empty());
    EXPECT_EQ(picture.levels.front().width, c.firstWidth);
    EXPECT_EQ(picture.levels.front().height, c.firstHeight);
    // Each level is the half of the one before, down to 1 x 1.
    for (size_t i = 1; i < picture.levels.size(); ++i) {
      const MipLevel& above = picture.levels[i - 1];
      const MipLevel expected =
          HalvePicture(above.pixels.data(), above.width, above.height, above.width * 3, 3);
      EXPECT_EQ(picture.levels[i].width, expected.width);
      EXPECT_EQ(picture.levels[i].height, expected.height);
      EXPECT_EQ(picture.levels[i].pixels, expected.pixels);
    }
    EXPECT_EQ(picture.levels.back().width, 1);
    EXPECT_EQ(picture.levels.back().height, 1);
  }
}

TEST_F(PictureFile, AHalvedFirstLevelIsWhatTheMipmapChainWouldHoldThere) {
  const Result<PictureLevels> whole = ReadPicture(file, 0, 0);
  ASSERT_TRUE(whole);
  // PNG is lossless, so the first level must equal the saved bytes exactly.
  ASSERT_EQ(whole->levels.front().pixels, rgb);
  const Result<PictureLevels> quarter = ReadPicture(file, 10, 6);
  ASSERT_TRUE(quarter);
  // Guards the index below: 10 x 6 is two halvings down from 40 x 24, hence levels[2] and two
  // levels fewer in the quarter read.
  ASSERT_GE(whole->levels.size(), 3u);
  EXPECT_EQ(quarter->levels.front().pixels, whole->levels[2].pixels);
  EXPECT_EQ(quarter->levels.size(), whole->levels.size() - 2);
}

TEST(PictureReader, PicturesWithAlphaKeepFourChannelsAndUnreadableFilesSayWhy) {
  const Result<PictureLevels> coin =
      ReadPicture(std::string(STADIUM_SOURCE_ASSETS_DIR) + "/ui/coin.png", 64, 64);
  ASSERT_TRUE(coin) << coin.GetError().Text();
  EXPECT_EQ(coin->channels, 4);
  EXPECT_EQ(coin->levels.front().width, 64);
  // The exact count also shows that the height is 64 and that rows carry no padding.
  EXPECT_EQ(coin->levels.front().pixels.size(), 64u * 64 * 4);

  const Result<PictureLevels> missing = ReadPicture("/nonexistent/picture.png", 0, 0);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.GetError().file, "/nonexistent/picture.png");

  // A pipe in a picture's place is refused at once instead of waiting for a writer.
  const std::string pipe = (std::filesystem::temp_directory_path() /
                            ("stadium_picture_pipe_" + std::to_string(::getpid()) + ".png"))
                               .string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const Result<PictureLevels> piped = ReadPicture(pipe, 0, 0);
  // Removed before the assertions, so a failing one does not leave the pipe behind.
  std::filesystem::remove(pipe);
  ASSERT_FALSE(piped);
  EXPECT_NE(piped.GetError().Text().find("not a regular file"), std::string::npos)
      << piped.GetError().Text();
}

TEST_F(PictureFile, TheReaderAnswersEachRequestAndStopsWithSomeStillQueued) {
  {
    PictureReader reader;
    // All three requests are made before the first get, so each future must receive its own answer
    // whatever else is queued.
    auto small = reader.Read(file, 10, 6);
    auto whole = reader.Read(file, 0, 0);
    auto missing = reader.Read("/nonexistent/picture.png", 0, 0);
    EXPECT_EQ(small.get()->levels.front().width, 10);
    EXPECT_EQ(whole.get()->levels.front().width, kWidth);
    EXPECT_FALSE(missing.get());
  }
  // The futures of these 20 reads are dropped and the reader is destroyed right after the loop,
  // probably with reads still waiting. The test passes only if that destructor returns.
  PictureReader reader;
  for (int i = 0; i < 20; ++i)
    reader.Read(file, 0, 0);
}

// A reader without a thread of its own (the browser's) reads nothing until it is asked, then
// every picture asked for, in order; a Wait reads what it waits for. With its thread, a Wait
// gives the same.
TEST_F(PictureFile, AReaderReadsWhenAskedOrOnItsThread) {
  const std::string missing = file + ".missing.png";
  for (const PictureReader::Where where :
       {PictureReader::Where::WhenAsked, PictureReader::Where::OwnThread}) {
    SCOPED_TRACE(where == PictureReader::Where::WhenAsked ? "when asked" : "own thread");
    PictureReader reader(where);
    auto whole = reader.Read(file, 0, 0);
    auto gone = reader.Read(missing, 0, 0);
    // Only this mode has a predictable state between Read and Wait. With its own thread the reader
    // may or may not have finished by now, so the same checks would depend on timing.
    if (where == PictureReader::Where::WhenAsked) {
      // A wait of zero seconds only looks at the future's state, and timeout means nothing has
      // been read yet.
      EXPECT_EQ(whole.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
      reader.ReadAsked();
      EXPECT_EQ(whole.wait_for(std::chrono::seconds(0)), std::future_status::ready);
      // A failed read also makes its future ready, with the error inside the Result.
      EXPECT_EQ(gone.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    }
    const Result<PictureLevels> read = reader.Wait(whole);
    ASSERT_TRUE(read) << read.GetError().Text();
    EXPECT_EQ(read->levels.front().pixels, rgb);
    const Result<PictureLevels> failed = reader.Wait(gone);
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.GetError().Text().find(missing), std::string::npos);
    auto quarter = reader.Read(file, 10, 6);
    // No ReadAsked comes between this Read and the Wait, so without a thread Wait itself has to do
    // the reading; a plain get would block forever.
    const Result<PictureLevels> waited = reader.Wait(quarter);
    ASSERT_TRUE(waited);
    EXPECT_EQ(waited->levels.front().width, 10);
  }
}

}  // namespace
}  // namespace engine
