#include "engine/render/frame_spool.h"

#include <fcntl.h>
#include <sys/mman.h>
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
  if (mapped)
    munmap(mapped, fileBytes);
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

bool FrameSpool::Rows(std::span<const std::uint8_t>& rows) {
  rows = {};
  if (file >= 0 && fileBytes > 0 && !mapped) {
    // Private and writable: whatever the encoder does to its input stays out of the file.
    void* view = mmap(nullptr, fileBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, file, 0);
    if (view != MAP_FAILED)
      mapped = view;
    else
      FallBackToMemory();
  }
  if (lost)
    return false;
  if (mapped)
    rows = {static_cast<const std::uint8_t*>(mapped), fileBytes};
  else
    rows = held;
  return true;
}

}  // namespace engine
