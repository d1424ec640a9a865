#pragma once
// Runs the real `stadium` program the way a person or a script does, and reads its trace.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

struct ProgramRun {
  int status = -1;  // the exit status, or -1 when it did not exit (a signal)
  std::string out;
};

// Runs the program with `arguments` (already quoted where needed), standard error folded into
// the output when asked; `prefix` goes before the program (an `env` that changes the
// environment, say).
inline ProgramRun Stadium(const std::string& arguments, bool withErrors = false,
                          const std::string& prefix = "") {
  const std::string command = prefix + std::string(STADIUM_BINARY) + " " + arguments +
                              (withErrors ? " 2>&1" : " 2>/dev/null");
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The JSON lines of a trace; lines that are not JSON (standard error folded in) are skipped.
inline std::vector<nlohmann::json> Lines(const std::string& text) {
  std::vector<nlohmann::json> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    if (end > start) {
      auto line = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
      if (!line.is_discarded())
        out.push_back(std::move(line));
    }
    start = end + 1;
  }
  return out;
}

}  // namespace testing_support
