/*
 * Tries a fixed order of paths for each face and takes the first regular file, so a setting that
 * names no file falls through to the defaults without an error.
 */
#include "engine/render/font_lookup.h"

#include <filesystem>
#include <initializer_list>

namespace engine {

namespace {

bool IsFile(const std::string& path) {
  // With an error code passed in, a failed lookup yields false instead of throwing.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string FirstFile(const std::string& setting, const std::string& assetsDir,
                      const char* fileName) {
  if (IsFile(setting))
    return setting;
  for (const std::string& dir :
       {std::string("/usr/share/fonts/truetype/dejavu/"), std::string("/usr/share/fonts/dejavu/"),
        std::string("/usr/share/fonts/TTF/"), std::string("/usr/local/share/fonts/"),
        assetsDir + "/fonts/"}) {
    if (IsFile(dir + fileName))
      return dir + fileName;
  }
  return {};
}

}  // namespace

FontFiles FindFontFiles(const std::string& regularSetting, const std::string& boldSetting,
                        const std::string& assetsDir) {
  FontFiles files;
  files.regular = FirstFile(regularSetting, assetsDir, "DejaVuSans.ttf");
  files.bold = FirstFile(boldSetting, assetsDir, "DejaVuSans-Bold.ttf");
  // Either face stands in for the other; both stay empty only when neither was found.
  if (files.bold.empty())
    files.bold = files.regular;
  if (files.regular.empty())
    files.regular = files.bold;
  return files;
}

}  // namespace engine
