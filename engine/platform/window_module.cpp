#include "engine/platform/window_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kModuleFile = "libstadium_window.so";

// Beside the program (a build tree), else where an installed game keeps it under its own prefix;
// never through the library search path, so that what is opened does not depend on the
// environment.
std::string DefaultModule() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error)
    return {};
  const fs::path beside = program.parent_path() / kModuleFile;
  if (fs::is_regular_file(beside, error))
    return beside.string();
  return (program.parent_path() / STADIUM_INSTALLED_MODULE_DIR / kModuleFile).string();
}

}  // namespace

int RunWindowedFromModule(Engine& engine, const WindowRunDef& def, const std::string& module) {
  const std::string file = module.empty() ? DefaultModule() : module;
  if (file.empty()) {
    engine.GetLog().Error(std::string("cannot find the program's folder for ") + kModuleFile);
    return 1;
  }
  // Kept open for the rest of the process: its threads and SDL's own handlers may outlive the run.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    engine.GetLog().Error(std::string("cannot open the window's module: ") + dlerror());
    return 1;
  }
  using Entry = int (*)(Engine&, const WindowRunDef&);
  auto entry = reinterpret_cast<Entry>(dlsym(handle, kWindowModuleEntry));
  if (!entry) {
    engine.GetLog().Error(file + " has no " + kWindowModuleEntry);
    return 1;
  }
  return entry(engine, def);
}

}  // namespace engine
