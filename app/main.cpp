#include <csignal>
#include <cstdio>

#include "app/component_reference.h"
#include "app/file_check_run.h"
#include "app/game_runner.h"
#include "app/run_options.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // Past a file-size limit (ulimit -f) a write is to fail like any other, with its message and
  // the old record kept, not to kill the program on the spot.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  RunOptions options;
  if (auto status = ParseCommandLine(argc, argv, options))
    return *status;
  if (options.describeComponents)
    return std::fputs(DescribeComponents().c_str(), stdout) < 0 ? 1 : 0;
  if (options.check)
    return RunFileCheck(options);
  return RunGame(options);
}
