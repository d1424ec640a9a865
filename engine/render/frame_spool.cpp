#include "engine/render/frame_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {

// Reads `bytes` from the start of `file` into `out`, or says it could not.
bool ReadBack(int file, size_t bytes, std::vector<std::uint8_t>& out) {
  out.resize(bytes);
  size_t done = 0;
  while (done < bytes) {
    const ssize_t n = pread(file, out.data() + done, bytes - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FrameSpool::FrameSpool(const std::string& folder) {
#ifdef O_TMPFILE
  // Unnamed, so nothing is left behind whatever way the run ends.
  file = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#else
  (void)folder;
#endif
}

FrameSpool::~FrameSpool() {
  if (file >= 0)
    close(file);
}

void FrameSpool::FallBackToMemory() {
  lost = !ReadBack(file, fileBytes, held);
  close(file);
  file = -1;
  fileBytes = 0;
}

void FrameSpool::Append(const std::uint8_t* data, size_t bytes) {
  while (file >= 0 && bytes > 0) {
    const ssize_t n = write(file, data, bytes);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      FallBackToMemory();
      break;
    }
    data += n;
    bytes -= static_cast<size_t>(n);
    fileBytes += static_cast<size_t>(n);
  }
  held.insert(held.end(), data, data + bytes);
}

bool FrameSpool::Take(std::vector<std::uint8_t>& out) {
  out.clear();
  if (file >= 0 && !ReadBack(file, fileBytes, out))
    lost = true;
  if (lost) {
    out.clear();
    return false;
  }
  out.insert(out.end(), held.begin(), held.end());
  held = {};
  return true;
}

}  // namespace engine
