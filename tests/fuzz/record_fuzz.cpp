// The preference store's file and the player record in it, read as a start-up reads them: the
// store from its file in a data folder, then the record under "save" over the defaults.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "src/core/save_data.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
  // Memory-backed where there is one: every input is a file written and read again.
  static const fs::path folder = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("stadium-fuzz-record-" + std::to_string(::getpid()));
  }();
  static const struct Cleanup {
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(folder, ec);
    }
  } cleanup;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  fs::create_directories(Folder());
  std::ofstream(Folder() / engine::Preferences::kFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::Log log;
  log.SetEchoToStandardError(false);
  engine::Preferences store(log, Folder().string());
  SaveData record;
  record.OverwriteFromStored(store.Find(Strings::KEY_SAVE_DATA));
  // What is read must write back as a record that reads again whole.
  SaveData again;
  if (!again.OverwriteFromJson(record.ToJson(), "written").empty())
    __builtin_trap();
  store.SetString(Strings::KEY_SAVE_DATA, record.ToJson());
  store.Save();
  return 0;
}
