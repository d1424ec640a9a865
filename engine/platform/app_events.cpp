/*
 * Finishes the service's start-up one frame after it is asked for, and records activations. Init
 * only queues its callback and raises a flag; BeginFrame, on seeing the flag, marks the service
 * ready and runs the queue. ReportActivation does not look at that state: it counts, traces and
 * logs, then appends a line to the file at LogPath, where a failure ends in a warning.
 */
#include "engine/platform/app_events.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/json.h"

namespace engine {

void AppEventsSystem::Init(std::function<void()> done) {
  initializing = true;
  if (done)
    pending.push_back(std::move(done));
}

void AppEventsSystem::BeginFrame() {
  if (!initializing)
    return;
  // Both flags change before the callbacks run, so a callback sees the service as initialised, and
  // one that calls Init raises the flag again for the next frame.
  initializing = false;
  initialized = true;
  // A callback may ask for more; those wait for the next frame.
  auto callbacks = std::move(pending);
  pending.clear();
  for (auto& callback : callbacks)
    callback();
}

std::string AppEventsSystem::LogPath() const {
  const std::string& folder = engine.Def().dataDir;
  return folder.empty() ? std::string() : (std::filesystem::path(folder) / kLogFileName).string();
}

void AppEventsSystem::ReportActivation() {
  ++activations;
  engine.GetTrace().Write("app_activation");
  engine.GetLog().Info("app activation reported");
  AppendToLog();
}

void AppEventsSystem::AppendToLog() {
  const std::string path = LogPath();
  if (path.empty())
    return;
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  const nlohmann::ordered_json line = {
      {"time", stamp}, {"event", "app_activation"}, {"appId", appId}};
  const std::string text = line.dump() + "\n";
  std::error_code made;
  // The error is dropped here because a folder that could not be made shows up as a failed fopen
  // below.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
  // Opening a pipe to append would wait for a reader for ever.
  std::error_code kind;
  const auto status = std::filesystem::status(path, kind);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    engine.GetLog().Warning(path +
                            ": not a regular file, so the activation is not written to "
                            "it; the game goes on without it");
    return;
  }
  // Cleared so that the warning cannot quote an error left by an earlier call.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "a");
  bool written = file && std::fputs(text.c_str(), file) >= 0;
  int error = errno;
  // fputs may only fill the buffer; a full disk can first show when fclose flushes it, so its
  // failure overrides the earlier success.
  if (file && std::fclose(file) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    engine.GetLog().Warning(path + ": the activation could not be written to the log (" +
                            std::strerror(error) + "); the game goes on without it");
  }
}

}  // namespace engine
