#include "engine/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Links followed at most from a written path to its target, as the system follows them.
constexpr int kMostLinks = 40;

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The file a write to `path` is to replace: `path` itself, or the end of the chain of links it
// starts (which need not exist yet). False with `error` set for a loop of links.
bool FinalTarget(const fs::path& path, fs::path& target, std::string& error) {
  target = path;
  for (int hops = 0;; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec)))
      return true;
    if (hops == kMostLinks) {
      error = std::strerror(ELOOP);
      return false;
    }
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
}

}  // namespace

bool SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0)
    return errno != EIO;
  const bool synced = ::fsync(fd) == 0 || errno != EIO;
  ::close(fd);
  return synced;
}

bool WriteNewFile(const std::string& path, const std::string& text, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  int problem = 0;
  errno = 0;
  if (!WriteAll(fd, text))
    problem = errno ? errno : EIO;
  else if (::fsync(fd) != 0)
    problem = errno;
  if (::close(fd) != 0 && problem == 0)
    problem = errno;
  if (problem != 0) {
    error = std::strerror(problem);
    // The name was made by this call (O_EXCL), so it is ours to remove.
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error) {
  // Renaming over a link would put a plain file in its place and leave its target as it was.
  fs::path target;
  if (!FinalTarget(path, target, error))
    return false;
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    error = "not a regular file (a folder, a device or a pipe)";
    return false;
  }
  // Unique per process and per call, so writers never share (or remove) each other's files.
  static std::atomic<unsigned> counter{0};
  const std::string temporary = target.string() + kTemporaryFileMark + "-" +
                                std::to_string(::getpid()) + "-" + std::to_string(counter++);
  if (!WriteNewFile(temporary, text, error))
    return false;
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  if (!SyncFolder(target.parent_path())) {
    error = std::string("the folder could not be synced: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace engine
