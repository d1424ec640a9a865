#include "app/web/browser_storage.h"

#include <emscripten.h>

void KeepDataInBrowserStorage(engine::Engine& engine) {
  engine.Events().Listen<engine::SaveCompletedEvent>([](const engine::SaveCompletedEvent&) {
    // clang-format off
    EM_ASM({
      FS.syncfs(false, function(err) {
        if (err) console.warn("stadium: the record could not be kept in the browser: " + err);
      });
    });
    // clang-format on
  });
}
