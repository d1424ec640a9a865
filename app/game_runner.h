#pragma once
// One run of the game: the engine made from the options, the build list installed, the start-up
// scene loaded, then frames until a stop condition. Headless runs step a fixed 1/60 s frame.
#include "app/run_options.h"

namespace engine {
class Engine;
struct WindowRunDef;
}  // namespace engine

// How a windowed run is carried out: `engine::RunWindowed` where it is linked in, or through the
// window's module (engine/platform/window_module.h).
using WindowRunner = int (*)(engine::Engine& engine, const engine::WindowRunDef& def);

// Returns the process's exit status.
int RunGame(const RunOptions& options, WindowRunner runWindow);
