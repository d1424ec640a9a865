#pragma once
// One run of the game: the engine made from the options, the build list installed, the start-up
// scene loaded, then frames until a stop condition. Headless runs step a fixed 1/60 s frame.
#include "app/run_options.h"

// Returns the process's exit status.
int RunGame(const RunOptions& options);
