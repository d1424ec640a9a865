// The entry point of the window's module (window_module.h).
#include "engine/platform/window_module.h"

extern "C" __attribute__((visibility("default"))) int stadium_run_windowed(
    engine::Engine& engine, const engine::WindowRunDef& def) {
  return engine::RunWindowed(engine, def);
}
