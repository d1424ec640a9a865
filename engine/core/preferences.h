#pragma once
// The persistent key-value store: the player's data. It lives in one JSON file that is always
// written whole to a temporary file, flushed and renamed over the old one, so a crash mid-write
// leaves the previous file intact. A file that cannot be read is kept aside under a new name and
// reported, never silently overwritten.
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Log;

class Preferences {
 public:
  // An empty folder keeps the store in memory only (tests, tools). The file is read on first
  // use, so what its reading reports reaches a trace opened after the engine was made.
  Preferences(Log& log, std::string folder);

  bool HasKey(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the store to its file now. Returns false (and logs an error) when it cannot; the
  // values stay in memory and the next Save tries again.
  bool Save();

  const std::string& FilePath() const { return filePath; }

  static constexpr const char* kFileName = "preferences.json";

 private:
  void Load();
  nlohmann::json& Values() const;

  Log& log;
  std::string filePath;
  mutable bool loaded = false;
  bool keepOffFile = false;  // the file could not be read nor kept aside
  std::string fileText;      // what the file holds, as last read or written
  mutable nlohmann::json values = nlohmann::json::object();
};

}  // namespace engine
