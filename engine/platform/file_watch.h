#pragma once
// Which files under a folder changed since the last look: the kernel's notification (inotify) on
// Linux, and elsewhere, or where it cannot be had, a comparison of every file's time and size.
// Editors save by writing a new file and renaming it over the old one, so folders are watched,
// not files; a file made, written, moved in or removed counts as changed.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileWatch {
 public:
  enum class Method {
    Best,     // the kernel's notification where there is one, else polling
    Polling,  // always compare times and sizes (also what the other falls back to)
  };

  // Watches every file below `folder`, its sub-folders included.
  explicit FileWatch(const std::string& folder, Method method = Method::Best);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // The files changed since the last call (or since the watch began), sorted, each once. Never
  // blocks: polling looks at most every `kPollSeconds`.
  std::vector<std::string> Changed();
  bool UsesNotification() const { return notify != nullptr; }

  static constexpr double kPollSeconds = 0.2;

 private:
  struct Stamp {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
  };
  std::map<std::string, Stamp> Scan() const;

  std::string folder;
  struct Notify;
  std::unique_ptr<Notify> notify;
  std::map<std::string, Stamp> stamps;  // polling: what the last scan saw
  double lastPoll = -1;                 // steady-clock seconds
};

}  // namespace engine
