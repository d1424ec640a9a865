#pragma once
// The rows of a frame read back for a screenshot, kept from the moment they are read (before the
// frame is presented) until they are encoded (after). They go to an unnamed file in the folder the
// screenshot is saved to as they come, a band at a time, and the encoder reads them through a
// mapping of that file, so the process never holds a copy of the whole frame (0.9 MB at
// 414 x 736, 8 MB at 1242 x 2208): the file's pages are the system's to write out or drop. Where
// no such file can be made (a folder that takes none, no O_TMPFILE, the browser) or one stops
// taking rows (a full disk), they are kept in memory.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class FrameSpool {
 public:
  explicit FrameSpool(const std::string& folder);
  ~FrameSpool();
  FrameSpool(const FrameSpool&) = delete;
  FrameSpool& operator=(const FrameSpool&) = delete;

  void Append(const std::uint8_t* data, size_t bytes);
  // Everything appended, in order, valid while the spool lives (nothing is appended after); false
  // (and `rows` empty) when the file can be neither mapped nor read back.
  bool Rows(std::span<const std::uint8_t>& rows);
  // Whether the rows so far are in the file rather than in memory (tests).
  bool InFile() const { return file >= 0; }

 private:
  // Moves what the file holds into memory and closes it: rows from now on are kept in memory.
  void FallBackToMemory();

  int file = -1;
  size_t fileBytes = 0;
  void* mapped = nullptr;          // the file's rows, once asked for
  std::vector<std::uint8_t> held;  // the rows not in the file
  bool lost = false;               // the file could not be read back when it had to be
};

}  // namespace engine
