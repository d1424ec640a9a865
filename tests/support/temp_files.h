#pragma once
// Files of a test's own: a fresh folder under the system's temporary one, and whole files
// written and read back.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace testing_support {

namespace fs = std::filesystem;

// A new folder, named after `stem`, the process and a count, that nobody else has.
inline fs::path MakeTempDir(const std::string& stem) {
  const fs::path base = fs::temp_directory_path() / "stadium-tests";
  fs::create_directories(base);
  for (int n = 0;; ++n) {
    fs::path candidate = base / (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    if (fs::create_directory(candidate))
      return candidate;
  }
}

// A MakeTempDir folder removed with everything in it at the end.
class TempDir {
 public:
  explicit TempDir(const std::string& stem) : path(MakeTempDir(stem)) {}
  ~TempDir() {
    std::error_code ec;
    // A test may leave a folder read-only; make it writable again so it can go.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& Path() const { return path; }

 private:
  fs::path path;
};

// Writes `text` as the whole of `file`, making its folder first.
inline void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The whole of `file`; empty when there is none.
inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testing_support
