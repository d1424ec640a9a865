/*
 * Tells which files under a folder have changed, from inotify events on Linux or by comparing
 * timed scans. The constructor settles which: if the watches cannot be set up, notify stays null
 * and a first scan is stored instead. Changed then either drains the waiting events or compares a
 * new scan with the stored one. Both ways gather paths in a set, so the answer is sorted and names
 * a file once.
 */
#include "engine/platform/file_watch.h"

#include <algorithm>
#include <chrono>
#include <set>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#define STADIUM_INOTIFY 1
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

#ifdef STADIUM_INOTIFY
// One descriptor, one watch per folder; folders made later are watched as they appear.
struct FileWatch::Notify {
  int fd = -1;
  std::map<int, std::string> folders;  // watch descriptor to folder

  static constexpr uint32_t kEvents =
      IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MODIFY;

  bool Add(const std::string& folder) {
    const int wd = inotify_add_watch(fd, folder.c_str(), kEvents | IN_ONLYDIR);
    if (wd < 0)
      return false;
    // Adding a folder that is already watched gives back its old descriptor, so after a move
    // within the tree this replaces the old path with the new one.
    folders[wd] = folder;
    return true;
  }
  // An inotify watch does not reach into subfolders, so each one gets its own.
  bool AddTree(const std::string& root) {
    if (!Add(root))
      return false;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_directory(ec) && !Add(it->path().string()))
        return false;
    }
    return true;
  }
  // Closing the descriptor drops its watches too, which also cleans up when AddTree fails halfway.
  ~Notify() {
    if (fd >= 0)
      close(fd);
  }
};
#else
struct FileWatch::Notify {};
#endif

FileWatch::FileWatch(const std::string& folder, Method method) : folder(folder) {
#ifdef STADIUM_INOTIFY
  if (method == Method::Best) {
    auto n = std::make_unique<Notify>();
    // Non-blocking, so the read loop in Changed ends when no events wait instead of stalling the
    // caller.
    n->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Out of watches (the system's limit) or no inotify at all: polling serves instead.
    if (n->fd >= 0 && n->AddTree(folder))
      notify = std::move(n);
  }
#else
  (void)method;
#endif
  if (!notify) {
    // The starting point for comparison: files already here are not reported as new.
    stamps = Scan();
    lastPoll = Now();
  }
}

FileWatch::~FileWatch() = default;

std::map<std::string, FileWatch::Stamp> FileWatch::Scan() const {
  std::map<std::string, Stamp> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (!it->is_regular_file(fileError))
      continue;
    // A file that vanishes between the listing and these reads sets fileError and is left out.
    Stamp stamp{it->last_write_time(fileError), it->file_size(fileError)};
    if (!fileError)
      out[it->path().string()] = stamp;
  }
  return out;
}

std::vector<std::string> FileWatch::Changed() {
  std::set<std::string> changed;
#ifdef STADIUM_INOTIFY
  if (notify) {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t n = read(notify->fd, buffer, sizeof buffer);
      if (n <= 0)
        break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // Events vary in length: a 16-byte header with a len of 16 puts the next one 32 bytes on.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        const auto folderIt = notify->folders.find(event->wd);
        // A len of zero means the event concerns the watched folder itself, not an entry in it.
        if (folderIt == notify->folders.end() || event->len == 0)
          continue;
        const std::string path = (fs::path(folderIt->second) / event->name).string();
        if (event->mask & IN_ISDIR) {
          if (event->mask & (IN_CREATE | IN_MOVED_TO))
            notify->AddTree(path);
          continue;
        }
        changed.insert(path);
      }
    }
    return {changed.begin(), changed.end()};
  }
#endif
  const double now = Now();
  // Nothing is lost by answering early: stamps is untouched, so the next due scan still finds the
  // difference.
  if (now - lastPoll < kPollSeconds)
    return {};
  lastPoll = now;
  std::map<std::string, Stamp> fresh = Scan();
  for (const auto& [path, stamp] : fresh) {
    const auto old = stamps.find(path);
    if (old == stamps.end() || old->second.time != stamp.time || old->second.size != stamp.size)
      changed.insert(path);
  }
  // Catches deletions. A renamed file is reported twice, its new path above and its old one here.
  for (const auto& [path, stamp] : stamps) {
    if (!fresh.count(path))
      changed.insert(path);
  }
  stamps = std::move(fresh);
  return {changed.begin(), changed.end()};
}

}  // namespace engine
