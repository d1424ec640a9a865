#pragma once
// For the benchmarks that open windows: without a display, the benchmark runs itself again under
// xvfb-run, on a virtual screen of the size given.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// Returns when there is a display (or the run under xvfb-run has none either, which the windows'
// own failure then reports); otherwise it does not return. `screen` is Xvfb's, "WxHxDEPTH".
inline void RunUnderXvfbWithoutDisplay(const char* name, int argc, char** argv,
                                       const std::string& screen) {
  const char* display = std::getenv("DISPLAY");
  if ((display && *display) || std::getenv("STADIUM_BENCH_UNDER_XVFB"))
    return;
  setenv("STADIUM_BENCH_UNDER_XVFB", "1", 1);
  std::vector<std::string> again = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 " + screen,
                                    std::filesystem::read_symlink("/proc/self/exe").string()};
  for (int i = 1; i < argc; ++i)
    again.push_back(argv[i]);
  std::vector<char*> args;
  for (std::string& a : again)
    args.push_back(a.data());
  args.push_back(nullptr);
  execv(args[0], args.data());
  std::fprintf(stderr, "%s: no display and no xvfb-run\n", name);
  std::exit(2);
}

}  // namespace bench
