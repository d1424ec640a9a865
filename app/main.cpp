#include "app/file_check_run.h"
#include "app/game_runner.h"
#include "app/run_options.h"

int main(int argc, char** argv) {
  RunOptions options;
  if (auto status = ParseCommandLine(argc, argv, options))
    return *status;
  if (options.check)
    return RunFileCheck(options);
  return RunGame(options);
}
