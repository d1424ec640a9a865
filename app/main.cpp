#include <csignal>
#include <cstdio>

#include "app/component_reference.h"
#include "app/file_check_run.h"
#include "app/game_runner.h"
#include "app/run_options.h"
#include "engine/platform/window_run.h"
#ifdef __EMSCRIPTEN__
#include "app/web/browser_page.h"
#endif
#ifdef STADIUM_WINDOW_MODULE
#include "engine/platform/window_module.h"
#endif

namespace {

// In the browser nobody reads the exit status, so the page is told of a failure. (There main's 0
// only means the page's loop runs the game on; the run's own end is told when it comes.)
int Ended(int status) {
#ifdef __EMSCRIPTEN__
  return status != 0 ? TellPageEnded(status) : 0;
#else
  return status;
#endif
}

int RunWindow(engine::Engine& engine, const engine::WindowRunDef& def) {
#ifdef STADIUM_WINDOW_MODULE
  return engine::RunWindowedFromModule(engine, def);
#else
  return engine::RunWindowed(engine, def);
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // Past a file-size limit (ulimit -f) a write is to fail like any other, with its message and
  // the old record kept, not to kill the program on the spot.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  RunOptions options;
  if (auto status = ParseCommandLine(argc, argv, options))
    return Ended(*status);
  if (options.describeComponents)
    return std::fputs(DescribeComponents().c_str(), stdout) < 0 ? 1 : 0;
  if (options.check)
    return RunFileCheck(options);
  return Ended(RunGame(options, RunWindow));
}
