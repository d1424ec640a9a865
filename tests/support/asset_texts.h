#pragma once
// The shipped assets' JSON files, for tests that hold a reader to every file the game reads.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_files.h"

namespace testing_support {

// Each .json file under the source tree's assets, as its path and its whole text.
inline std::vector<std::pair<std::string, std::string>> AssetJsonTexts() {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(STADIUM_SOURCE_ASSETS_DIR)) {
    if (entry.path().extension() == ".json")
      texts.emplace_back(entry.path().string(), ReadFile(entry.path().string()));
  }
  return texts;
}

}  // namespace testing_support
