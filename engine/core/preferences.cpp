#include "engine/core/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include "engine/core/atomic_file.h"
#include "engine/core/json.h"
#include "engine/core/json_reader.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string FreeAsideName(const std::string& path) {
  for (int n = 1;; ++n) {
    const std::string candidate = path + ".unreadable-" + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(candidate, ec)))
      return candidate;
  }
}

}  // namespace

Preferences::Preferences(Log& log, std::string folderPath)
    : log(log),
      folder(std::move(folderPath)),
      lock((fs::path(folder) / kLockFileName).string(),
           (fs::path(folder) / kOwnerFileName).string()),
      values(std::make_unique<Json>(Json::object())) {
  if (folder.empty())
    return;
  filePath = (fs::path(folder) / kFileName).string();
  TakeLock();
}

Preferences::~Preferences() = default;

void Preferences::TakeLock() {
  std::error_code ec;
  fs::create_directories(folder, ec);
  lock.Take();
}

Json& Preferences::Values() const {
  if (!loaded) {
    loaded = true;
    const_cast<Preferences*>(this)->Load();
  }
  return *values;
}

void Preferences::RemoveUnfinishedSaves() {
  // Only the holder of the lock writes here, so a temporary file found now was left by a writer
  // that died before its rename: the file it was to replace is whole.
  std::error_code ec;
  const std::string prefix = std::string(kFileName) + kTemporaryFileMark;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && entry.is_regular_file(ec) && !entry.is_symlink(ec))
      fs::remove(entry.path(), ec);
  }
}

void Preferences::Load() {
  if (filePath.empty())
    return;
  if (InUseElsewhere()) {
    log.Warning(folder +
                ": the data folder is in use by another run; this run reads it but keeps its "
                "changes in memory only");
  }
  if (lock.GetState() == FolderLock::State::Held)
    RemoveUnfinishedSaves();
  std::error_code ec;
  if (!fs::exists(filePath, ec))
    return;
  // Only a regular file of a store's size is read: a pipe would hold the run for ever, and a
  // device or a runaway file would fill its memory.
  std::stringstream text;
  bool readable = false;
  std::string problem;
  const auto size = fs::is_regular_file(filePath, ec) ? fs::file_size(filePath, ec) : 0;
  if (!fs::is_regular_file(filePath, ec)) {
    problem = filePath + ": not a regular file (a folder, a pipe or a device)";
  } else if (size > kLargestFile) {
    problem = filePath + ": " + std::to_string(size) + " bytes, more than a store holds (" +
              std::to_string(kLargestFile) + ")";
  } else {
    std::ifstream in(filePath, std::ios::binary);
    readable = static_cast<bool>(in);
    if (readable) {
      text << in.rdbuf();
      readable = !in.bad();
    }
  }
  Json parsed;
  std::vector<std::string> repeated;
  // NOLINTNEXTLINE(bugprone-branch-clone): the empty branches say why there is nothing to add.
  if (!problem.empty()) {
    // Said above.
  } else if (!readable) {
    problem = filePath + ": cannot be read";
  } else if (const Status read =
                 ParseJson(text.str(), {filePath}, parsed, kMaxJsonDepth, &repeated);
             !read) {
    problem = read.GetError().Text();  // names the file and the place
  } else if (!parsed.is_object()) {
    problem = filePath + ": does not hold a JSON object";
  }
  if (problem.empty()) {
    *values = std::move(parsed);
    fileText = text.str();
    fileRead = true;
    // Only one of a key's values can be read; the file keeps the others for a person to see.
    if (!repeated.empty()) {
      std::string where;
      for (const std::string& pointer : repeated)
        where += (where.empty() ? "" : ", ") + pointer;
      KeepFileAside("a key is given more than once (" + where + "); the last one given is read");
    }
    return;
  }
  if (lock.GetState() != FolderLock::State::Held) {
    // The file is the other run's to keep aside (or nobody's, with no lock to be had).
    keepOffFile = true;
    log.Warning(problem + "; starting with an empty store");
    return;
  }
  // Keep the bad file for a person to look at; start from an empty store.
  const std::string aside = FreeAsideName(filePath);
  fs::rename(filePath, aside, ec);
  if (ec) {
    // Never write over a file nobody has looked at: this run keeps its values in memory only.
    keepOffFile = true;
    log.Warning(problem + "; it could not be kept aside (" + ec.message() +
                "), so this run starts with an empty store that will not be saved over it");
  } else {
    SyncFolder(fs::path(filePath).parent_path());
    log.Warning(problem + "; kept it as " + aside + " and starting with an empty store");
  }
}

bool Preferences::KeepFileAside(const std::string& why) {
  Values();
  if (filePath.empty() || !fileRead)
    return true;
  if (InUseElsewhere()) {
    log.Warning(filePath + ": " + why + "; the file is left as it is for the run that holds it");
    return true;
  }
  const std::string aside = FreeAsideName(filePath);
  const Status kept = WriteNewFile(aside, fileText);
  if (kept && SyncFolder(fs::path(aside).parent_path())) {
    log.Warning(filePath + ": " + why + "; kept a copy of the file as " + aside);
    return true;
  }
  keepOffFile = true;
  log.Error(filePath + ": " + why + "; no copy could be kept (" +
            (kept ? "" : kept.GetError().what) +
            "), so nothing will be saved over the file in this run");
  return false;
}

bool Preferences::HasKey(const std::string& key) const {
  return Values().contains(key);
}

const Json* Preferences::Find(const std::string& key) const {
  auto it = Values().find(key);
  return it == Values().end() ? nullptr : &*it;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = Values().find(key);
  return it != Values().end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
  auto it = Values().find(key);
  if (it == Values().end() || !it->is_number_integer())
    return fallback;
  const bool fits = it->is_number_unsigned() ? std::in_range<int>(it->get<std::uint64_t>())
                                             : std::in_range<int>(it->get<std::int64_t>());
  return fits ? it->get<int>() : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
  auto it = Values().find(key);
  if (it == Values().end() || !it->is_number())
    return fallback;
  const double value = it->get<double>();
  return std::abs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value)
                                                              : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  Values()[key] = value;
}
void Preferences::SetInt(const std::string& key, int value) {
  Values()[key] = value;
}
void Preferences::SetFloat(const std::string& key, float value) {
  Values()[key] = value;
}
void Preferences::DeleteKey(const std::string& key) {
  Values().erase(key);
}
void Preferences::DeleteAll() {
  Values() = Json::object();
}

bool Preferences::Save() {
  const bool ok = SaveNow();
  if (ok && saved)
    saved();
  return ok;
}

bool Preferences::SaveNow() {
  if (filePath.empty())
    return true;
  const std::string text = Values().dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  if (InUseElsewhere())
    return false;
  if (keepOffFile) {
    unsaved = "not saving over the unreadable file";
    log.Error(filePath + ": " + unsaved + "; keeping the preferences in memory");
    return false;
  }
  // The file already says exactly this: nothing to write (and no disk sync at every start-up).
  std::error_code ec;
  if (text == fileText && fs::exists(filePath, ec))
    return true;
  auto fail = [&](const std::string& what) {
    unsaved = what;
    log.Error(filePath + ": could not save preferences (" + what + "); keeping them in memory");
    return false;
  };
  if (lock.GetState() != FolderLock::State::Held) {
    // The folder could not be locked before (it may not have existed): try again now.
    TakeLock();
    if (InUseElsewhere()) {
      log.Warning(folder +
                  ": the data folder is now in use by another run; this run keeps its "
                  "changes in memory only");
      return false;
    }
    if (lock.GetState() != FolderLock::State::Held)
      return fail("no lock on the folder: " + lock.Problem());
  }
  if (!lock.StillHeld()) {
    log.Warning(folder +
                ": the data folder has been taken over by another run; this run keeps its "
                "changes in memory only");
    return false;
  }
  fs::create_directories(folder, ec);
  if (ec)
    return fail(ec.message());
  if (const Status written = WriteFileAtomically(filePath, text); !written)
    return fail(written.GetError().what);
  fileText = text;
  fileRead = true;
  unsaved.clear();
  return true;
}

}  // namespace engine
