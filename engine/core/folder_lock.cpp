#include "engine/core/folder_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>

namespace engine {

namespace {

// An owner file that holds no process yet may be one being written this instant; older than
// this, its writer died before it could say who it was.
constexpr std::time_t kUnfinishedOwnerSeconds = 10;
// Attempts at breaking a stale owner file before giving the folder up as contended.
constexpr int kTakeoverAttempts = 4;

// The process's start time in clock ticks since boot, which tells a process from a later one that
// was given the same id (a container's game restarted, say); 0 where the system does not say.
unsigned long long StartTime(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(in, text))
    return 0;
  // The command name, in parentheses, may hold spaces: the fields are counted after it.
  const size_t close = text.rfind(')');
  if (close == std::string::npos)
    return 0;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  // The state is field 3 and the start time field 22.
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long start = 0;
  fields >> start;
  return start;
}

std::string TokenOf(pid_t pid) {
  return std::to_string(pid) + " " + std::to_string(StartTime(pid)) + "\n";
}

enum class Owner { Alive, Gone, Unknown };

// Whether the process a token names still runs.
Owner OwnerOf(const std::string& token) {
  std::istringstream in(token);
  long long pid = 0;
  unsigned long long start = 0;
  if (!(in >> pid >> start) || pid <= 0 || pid > 0x7fffffff)
    return Owner::Unknown;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
    return Owner::Gone;
  const unsigned long long now = StartTime(static_cast<pid_t>(pid));
  return start != 0 && now != 0 && now != start ? Owner::Gone : Owner::Alive;
}

// The owner file's text, or nothing when it is not a regular file that can be read. It is never
// waited on (a pipe in its place) nor followed through a link.
std::optional<std::string> ReadOwner(const std::string& file, std::time_t* modified = nullptr) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return std::nullopt;
  struct stat info {};
  std::optional<std::string> text;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    char buffer[128];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n >= 0)
      text = std::string(buffer, static_cast<size_t>(n));
    if (modified)
      *modified = info.st_mtime;
  }
  ::close(fd);
  return text;
}

bool WriteToken(int fd, const std::string& token) {
  size_t done = 0;
  while (done < token.size()) {
    const ssize_t n = ::write(fd, token.data() + done, token.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return ::fsync(fd) == 0;
}

}  // namespace

FolderLock::FolderLock(std::string lockFile, std::string ownerFile)
    : lockFile(std::move(lockFile)), ownerFile(std::move(ownerFile)), token(TokenOf(::getpid())) {}

FolderLock::~FolderLock() {
  if (ownerHeld && StillHeld())
    ::unlink(ownerFile.c_str());
  if (lockFd >= 0)
    ::close(lockFd);  // lets go of the flock
}

FolderLock::State FolderLock::Take() {
  if (state == State::Held)
    return state;
  problem.clear();
  int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0)
    fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only folder
  if (fd < 0)
    return TakeOwnerFile(lockFile + " cannot be opened (" + std::strerror(errno) + ")");
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK)
      return state = State::HeldElsewhere;
    return TakeOwnerFile(lockFile + " cannot be locked (" + std::strerror(why) + ")");
  }
  // A run that could not flock may hold the folder through the owner file.
  if (const auto owner = ReadOwner(ownerFile); owner && OwnerOf(*owner) == Owner::Alive) {
    ::close(fd);
    return state = State::HeldElsewhere;
  }
  lockFd = fd;
  return state = State::Held;
}

FolderLock::State FolderLock::TakeOwnerFile(const std::string& why) {
  for (int attempt = 0; attempt < kTakeoverAttempts; ++attempt) {
    const int fd = ::open(ownerFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      const bool written = WriteToken(fd, token);
      ::close(fd);
      if (written) {
        ownerHeld = true;
        return state = State::Held;
      }
      ::unlink(ownerFile.c_str());
      problem = why + ", and " + ownerFile + " cannot be written";
      return state = State::Unavailable;
    }
    if (errno != EEXIST) {
      problem = why + ", and " + ownerFile + " cannot be made (" + std::strerror(errno) + ")";
      return state = State::Unavailable;
    }
    std::time_t modified = 0;
    const auto owner = ReadOwner(ownerFile, &modified);
    if (!owner) {
      problem = why + ", and " + ownerFile + " is not a file this run can read";
      return state = State::Unavailable;
    }
    const Owner who = OwnerOf(*owner);
    if (who == Owner::Alive ||
        (who == Owner::Unknown && std::time(nullptr) - modified < kUnfinishedOwnerSeconds))
      return state = State::HeldElsewhere;
    // Its holder is gone. The file is moved to a name of this run's own and looked at again: if
    // another run broke it first and made its own meanwhile, that one is what was moved, and it
    // goes back.
    const std::string broken = ownerFile + ".stale-" + std::to_string(::getpid());
    if (::rename(ownerFile.c_str(), broken.c_str()) != 0)
      continue;
    if (ReadOwner(broken) != owner)
      ::link(broken.c_str(), ownerFile.c_str());
    ::unlink(broken.c_str());
  }
  return state = State::HeldElsewhere;
}

bool FolderLock::StillHeld() {
  if (state != State::Held)
    return false;
  if (!ownerHeld || ReadOwner(ownerFile) == token)
    return true;
  ownerHeld = false;
  state = State::HeldElsewhere;
  return false;
}

}  // namespace engine
