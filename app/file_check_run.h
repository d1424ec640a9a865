#pragma once
// `stadium --check`: every file of the assets checked without running a frame, every problem on
// standard output one a line, then a summary line.
#include "app/run_options.h"

// 0 when nothing is wrong, 1 otherwise.
int RunFileCheck(const RunOptions& options);
