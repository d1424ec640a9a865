/*
 * Forwards each completed save's data folder to the page's script.
 */
#include "app/web/browser_storage.h"

#include <emscripten.h>

#include "engine/core/engine_events.h"

void KeepDataInBrowserStorage(engine::Engine& engine) {
  // The path crosses as an address; UTF8ToString copies it during the call.
  engine.Events().Listen<engine::SaveCompletedEvent>([](const engine::SaveCompletedEvent& saved) {
    // clang-format off
    EM_ASM({ Module["stadiumKeepRecord"](UTF8ToString($0)); }, saved.dataDir.c_str());
    // clang-format on
  });
}
