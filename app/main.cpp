/*
 * Plays one run of the game, unless parsing already settled the exit status.
 */
#include "app/game_runner.h"
#include "app/run_options.h"

int main(int argc, char** argv) {
  RunOptions options;
  if (auto status = ParseCommandLine(argc, argv, options))
    return *status;
  return RunGame(options);
}
