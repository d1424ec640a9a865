#pragma once
// The browser build's store: the data folder is kept in the browser's own storage (IndexedDB),
// read in before the game starts (the page's start-up script) and written out after every save.
#include "engine/core/engine.h"

// Where the page mounts the browser's storage; the run's `--data-dir`.
inline constexpr const char* kBrowserDataDir = "/stadium-data";

// After each write of the record (the engine's SaveCompletedEvent), the folder is copied to the
// browser's storage in one transaction, so a reload finds the old record or the new one.
void KeepDataInBrowserStorage(engine::Engine& engine);
