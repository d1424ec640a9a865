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
// starts (which need not exist yet); a loop of links is refused.
Result<fs::path> FinalTarget(const fs::path& path) {
  fs::path target = path;
  for (int hops = 0;; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec)))
      return target;
    if (hops == kMostLinks)
      return Error{.file = path.string(), .what = std::strerror(ELOOP)};
    const fs::path next = fs::read_symlink(target, ec);
    if (ec)
      return Error{.file = path.string(), .what = ec.message()};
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

Status WriteNewFile(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0)
    return Error{.file = path, .what = std::strerror(errno)};
  int problem = 0;
  errno = 0;
  if (!WriteAll(fd, text))
    problem = errno ? errno : EIO;
  else if (::fsync(fd) != 0)
    problem = errno;
  if (::close(fd) != 0 && problem == 0)
    problem = errno;
  if (problem != 0) {
    // The name was made by this call (O_EXCL), so it is ours to remove.
    ::unlink(path.c_str());
    return Error{.file = path, .what = std::strerror(problem)};
  }
  return {};
}

Status WriteFileAtomically(const std::string& path, const std::string& text) {
  // Renaming over a link would put a plain file in its place and leave its target as it was.
  const Result<fs::path> followed = FinalTarget(path);
  if (!followed)
    return followed.GetError();
  const fs::path& target = *followed;
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  if (fs::exists(status) && !fs::is_regular_file(status))
    return Error{.file = path, .what = "not a regular file (a folder, a device or a pipe)"};
  // Unique per process and per call, so writers never share (or remove) each other's files.
  static std::atomic<unsigned> counter{0};
  const std::string temporary = target.string() + kTemporaryFileMark + "-" +
                                std::to_string(::getpid()) + "-" + std::to_string(counter++);
  if (Status written = WriteNewFile(temporary, text); !written)
    return Error{.file = path, .what = written.GetError().what};
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const Error error{.file = path, .what = std::strerror(errno)};
    ::unlink(temporary.c_str());
    return error;
  }
  if (!SyncFolder(target.parent_path()))
    return Error{.file = path,
                 .what = std::string("the folder could not be synced: ") + std::strerror(errno)};
  return {};
}

}  // namespace engine
