#include "engine/core/preferences.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

Preferences::Preferences(Log& log, std::string folder) : log(log) {
  if (folder.empty())
    return;
  filePath = (fs::path(folder) / kFileName).string();
}

nlohmann::json& Preferences::Values() const {
  if (!loaded) {
    loaded = true;
    const_cast<Preferences*>(this)->Load();
  }
  return values;
}

static std::string FreeAsideName(const std::string& path) {
  for (int n = 1;; ++n) {
    const std::string candidate = path + ".unreadable-" + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(candidate, ec))
      return candidate;
  }
}

void Preferences::Load() {
  if (filePath.empty())
    return;
  std::error_code ec;
  if (!fs::exists(filePath, ec))
    return;
  std::ifstream in(filePath, std::ios::binary);
  std::stringstream text;
  bool readable = static_cast<bool>(in);
  if (readable) {
    text << in.rdbuf();
    readable = !in.bad();
  }
  nlohmann::json parsed;
  std::string problem;
  if (!readable) {
    problem = "cannot be read";
  } else {
    parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) {
      problem = "is not valid JSON";
    } else if (!parsed.is_object()) {
      problem = "does not hold a JSON object";
    }
  }
  if (problem.empty()) {
    values = std::move(parsed);
    fileText = text.str();
    return;
  }
  // Keep the bad file for a person to look at; start from an empty store.
  const std::string aside = FreeAsideName(filePath);
  fs::rename(filePath, aside, ec);
  if (ec) {
    // Never write over a file nobody has looked at: this run keeps its values in memory only.
    keepOffFile = true;
    log.Warning(filePath + ": " + problem + " and could not be kept aside (" + ec.message() +
                "); starting with an empty store that will not be saved over it");
  } else {
    log.Warning(filePath + ": " + problem + "; kept it as " + aside +
                " and starting with an empty store");
  }
}

bool Preferences::HasKey(const std::string& key) const {
  return Values().contains(key);
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = Values().find(key);
  return it != Values().end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
  auto it = Values().find(key);
  return it != Values().end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
  auto it = Values().find(key);
  return it != Values().end() && it->is_number() ? it->get<float>() : fallback;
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
  Values() = nlohmann::json::object();
}

bool Preferences::Save() {
  if (filePath.empty())
    return true;
  const std::string text = Values().dump(2) + "\n";
  if (keepOffFile) {
    log.Error(filePath +
              ": not saving over the unreadable file; keeping the preferences in memory");
    return false;
  }
  // The file already says exactly this: nothing to write (and no disk sync at every start-up).
  if (text == fileText && fs::exists(filePath))
    return true;
  std::error_code ec;
  const fs::path folder = fs::path(filePath).parent_path();
  fs::create_directories(folder, ec);
  const std::string temporary = filePath + ".tmp";
  auto fail = [&](const std::string& what) {
    log.Error(filePath + ": could not save preferences (" + what + "); keeping them in memory");
    std::remove(temporary.c_str());
    return false;
  };
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f)
    return fail(std::strerror(errno));
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const int writeErrno = errno;
  const bool flushed = std::fflush(f) == 0 && fsync(fileno(f)) == 0;
  const int flushErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written)
    return fail(std::strerror(writeErrno));
  if (!flushed || !closed)
    return fail(std::strerror(flushErrno));
  fs::rename(temporary, filePath, ec);
  if (ec)
    return fail(ec.message());
  fileText = text;
  return true;
}

}  // namespace engine
