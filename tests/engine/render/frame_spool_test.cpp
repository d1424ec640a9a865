/*
 * Feeds a known byte pattern to a FrameSpool band by band, then reads it back through Rows and
 * compares it whole. One test varies the folder given at construction, which decides between file
 * and memory. The other starts in a file and makes its writes fail midway, after which InFile must
 * turn false with no row lost.
 */
#include "engine/render/frame_spool.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include "engine/core/project_fixture.h"

namespace engine::test_support {
namespace {

// Rows that show any band lost, repeated or out of place.
std::vector<std::uint8_t> NumberedRows(size_t bytes) {
  std::vector<std::uint8_t> rows(bytes);
  // The i / 251 term keeps bands apart: with i * 7 alone, bands of 65,536 bytes would be
  // identical, since 65,536 * 7 is a multiple of 256.
  for (size_t i = 0; i < bytes; ++i)
    rows[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return rows;
}

void AppendInBands(FrameSpool& spool, const std::vector<std::uint8_t>& rows, size_t band) {
  for (size_t at = 0; at < rows.size(); at += band)
    spool.Append(rows.data() + at, std::min(band, rows.size() - at));
}

TEST(FrameSpool, GivesBackEveryBandInOrderFromItsFileOrFromMemoryAndLeavesNothingBehind) {
  TempDir dir{"spool"};
  const std::vector<std::uint8_t> rows = NumberedRows(300'001);
  struct Case {
    std::string folder;
    bool inFile;
  };
  const Case cases[] = {
      {dir.Path().string(), true},
      {(dir.Path() / "no-such-folder").string(), false},
      {"/dev/null", false},  // not a folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    FrameSpool spool(c.folder);
    if (c.inFile && !spool.InFile())
      GTEST_SKIP() << "this file system makes no unnamed files";
    EXPECT_EQ(spool.InFile(), c.inFile);
    AppendInBands(spool, rows, 4'099);
    std::span<const std::uint8_t> back;
    ASSERT_TRUE(spool.Rows(back));
    EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end()), rows);
    // Checked while the spool is still alive, so even a file in use must have no name in the
    // folder.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
  }
}

TEST(FrameSpool, KeepsEveryRowWhenItsFileStopsTakingThemPartWay) {
  TempDir dir{"spool"};
  FrameSpool spool(dir.Path().string());
  if (!spool.InFile())
    GTEST_SKIP() << "this file system makes no unnamed files";
  // A file size limit fails the writes past it (EFBIG), as a full disk fails them.
  const std::vector<std::uint8_t> rows = NumberedRows(300'000);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limited = before;
  // The first band of 65,536 bytes fits and the second crosses the limit. Only the soft limit
  // drops, so it can be raised again.
  limited.rlim_cur = 100'000;
  // By default SIGXFSZ ends the process; ignored, it lets the write return its error.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  AppendInBands(spool, rows, 65'536);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(spool.InFile());
  std::span<const std::uint8_t> back;
  ASSERT_TRUE(spool.Rows(back));
  EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end()), rows);
}

}  // namespace
}  // namespace engine::test_support
