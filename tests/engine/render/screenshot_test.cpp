/*
 * Saves a tiny picture as PNG and reads it back, then tries places that cannot take one. A save
 * must replace the old file completely, keep a link a link and leave nothing else in the folder; a
 * failed one must name the file it was given.
 */
#include "engine/render/screenshot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/core/project_fixture.h"

namespace engine::test_support {
namespace {

// A 2 x 1 picture: a red pixel and a blue one.
const std::vector<std::uint8_t> kPicture = {255, 0, 0, 0, 0, 255};

TEST(Screenshot, IsWrittenWholeThroughALinkAndReadsBack) {
  TempDir dir{"screenshot"};
  const fs::path target = dir.Path() / "pictures" / "shot.png";
  fs::create_directories(target.parent_path());
  WriteFile(target, "an older picture");
  fs::create_symlink(target, dir.Path() / "link.png");
  // Saved by way of the link but loaded below from the target, so the pixels must have reached the
  // real file.
  const Status saved = SavePng((dir.Path() / "link.png").string(), kPicture, 2, 1);
  ASSERT_TRUE(saved) << saved.GetError().Text();
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.png"));
  const Result<RgbPicture> picture = LoadPicture(target.string());
  ASSERT_TRUE(picture) << picture.GetError().Text();
  EXPECT_EQ(picture->rgb, kPicture);
  EXPECT_EQ(picture->width, 2);
  EXPECT_EQ(picture->height, 1);
  // A temporary file forgotten beside the picture would show up here.
  for (const auto& e : fs::directory_iterator(target.parent_path()))
    EXPECT_EQ(e.path().filename(), "shot.png") << "left behind";
}

TEST(Screenshot, APlaceThatCannotHoldItIsAFailureWithTheFileNamed) {
  TempDir dir{"screenshot"};
  const std::string cases[] = {
      "/dev/full",          // a device: never replaced by a file
      dir.Path().string(),  // a folder
      (dir.Path() / "no-such-folder" / "x.png").string(),
  };
  for (const std::string& file : cases) {
    SCOPED_TRACE(file);
    const Status saved = SavePng(file, kPicture, 2, 1);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.GetError().file, file);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(saved.GetError().Text().rfind(file + ": could not be written (", 0), 0u)
        << saved.GetError().Text();
  }
  // Still a device after the failed save, not a regular file put in its place.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace engine::test_support
