#pragma once
// The persistent key-value store: the player's data. It lives in one JSON file of a data folder
// that one run at a time writes: the first store made on a folder takes its lock (see FolderLock:
// a flock on preferences.lock, or where there is none the owner file preferences.owner) and
// holds it while it lives; a store made while another process (or another store) holds it reads
// the file but never writes to the folder, and neither does one that could take no lock at all.
//
// The file is always written whole to a temporary file of its own, flushed, renamed over the old
// one and the folder synced, so a crash or a power cut leaves either the old or the new file. A
// file that cannot be read is kept aside under a new name and reported, never silently
// overwritten.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/folder_lock.h"
#include "engine/core/json_fwd.h"

namespace engine {

class Log;

class Preferences {
 public:
  // An empty folder keeps the store in memory only (tests, tools). The file is read on first
  // use, so what its reading reports reaches a trace opened after the engine was made.
  Preferences(Log& log, std::string folder);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  bool HasKey(const std::string& key) const;
  // The stored value under `key` whatever its JSON type, or null when there is none.
  const Json* Find(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the store to its file now. Returns false when it cannot (logging an error) or must
  // not (another process holds the folder, said once at first use); the values stay in memory
  // and the next Save tries again.
  bool Save();
  // Called after every Save that returned true (the engine raises SaveCompletedEvent).
  void SetSavedListener(std::function<void()> listener) { saved = std::move(listener); }

  // Before a value that cannot be read is replaced: keeps a copy of the file as it was read,
  // byte for byte, under a new name, and reports it with `why`. When no copy can be made,
  // nothing is saved over the file for the rest of the run. True when the file is safe (kept, or
  // there is none).
  bool KeepFileAside(const std::string& why);

  // Why the last save failed, when it did (not when the folder is another run's): what the
  // store holds now is not on the disk. Empty once a save succeeds.
  const std::string& UnsavedError() const { return unsaved; }

  // Another process holds this store's data folder: this run must not write it.
  bool InUseElsewhere() const { return lock.GetState() == FolderLock::State::HeldElsewhere; }
  // No lock of any kind could be had on the folder, so nothing is written to it; why, or empty.
  std::string LockProblem() const {
    return lock.GetState() == FolderLock::State::Unavailable ? lock.Problem() : std::string();
  }

  const std::string& FilePath() const { return filePath; }
  const std::string& Folder() const { return folder; }

  static constexpr const char* kFileName = "preferences.json";
  static constexpr const char* kLockFileName = "preferences.lock";
  static constexpr const char* kOwnerFileName = "preferences.owner";
  // A store file larger than this is kept aside unread (a record takes a few hundred bytes).
  static constexpr std::uintmax_t kLargestFile = 16 << 20;

 private:
  bool SaveNow();
  void TakeLock();
  void Load();
  void RemoveUnfinishedSaves();
  Json& Values() const;

  Log& log;
  std::string folder;
  std::string filePath;
  FolderLock lock;
  mutable bool loaded = false;
  bool keepOffFile = false;      // the file could not be read nor kept aside
  std::string unsaved;           // see UnsavedError
  bool fileRead = false;         // fileText is what the file held
  std::string fileText;          // what the file holds, as last read or written
  std::unique_ptr<Json> values;  // an object
  std::function<void()> saved;
};

}  // namespace engine
