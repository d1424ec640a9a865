#pragma once
// The browser build's store: the data folder is kept in the browser's own storage. The page reads
// it in before the game starts (app/web/pre.js); at each completed save (the engine's
// SaveCompletedEvent, raised before Save returns) the record is copied out at once:
// synchronously to the page's local storage, so it is kept before the save returns whatever
// happens to the page next, and to IndexedDB with the rest of the folder, after which the page
// raises its `stadium:stored` event.
#include "engine/core/engine.h"

// Where the page mounts the browser's storage; the run's `--data-dir`.
inline constexpr const char* kBrowserDataDir = "/stadium-data";

void KeepDataInBrowserStorage(engine::Engine& engine);
