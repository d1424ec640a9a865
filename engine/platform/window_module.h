#pragma once
// The windowed run from a module of its own. On the desktop everything that only a window needs
// (SDL2 and its add-ons for pictures, text and sound, and through them the window systems', audio
// servers' and decoders' libraries) is built into libstadium_window.so beside the program, and
// opened only when a window is wanted: a headless run or a listing loads none of it and starts
// in a few milliseconds. The module calls the program's own engine, which the program exports.
#include "engine/platform/window_run.h"

namespace engine {

// The module's entry point, an `int (Engine&, const WindowRunDef&)` as `RunWindowed`.
inline constexpr const char* kWindowModuleEntry = "stadium_run_windowed";

// Opens `module` (by default libstadium_window.so in the running program's folder) and runs the
// window from it, as `RunWindowed`. Returns 1 after an error in the engine's log when the module
// cannot be opened or has no entry point.
int RunWindowedFromModule(Engine& engine, const WindowRunDef& def, const std::string& module = {});

}  // namespace engine
