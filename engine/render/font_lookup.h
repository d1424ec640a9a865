#pragma once
// Where the interface's font files are: a file given in the settings when it exists, else DejaVu
// Sans from the usual system folders, else the game's own assets/fonts/.
#include <string>

namespace engine {

struct FontFiles {
  std::string regular;  // empty when none was found
  std::string bold;     // falls back to the regular face
};

FontFiles FindFontFiles(const std::string& regularSetting, const std::string& boldSetting,
                        const std::string& assetsDir);

}  // namespace engine
