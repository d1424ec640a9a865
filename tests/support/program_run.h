#pragma once
// Runs the real `stadium` program the way a person or a script does, and reads its trace.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/json.h"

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
inline std::vector<engine::Json> Lines(const std::string& text) {
  std::vector<engine::Json> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    if (end > start) {
      auto line = engine::Json::parse(text.substr(start, end - start), nullptr, false);
      if (!line.is_discarded())
        out.push_back(std::move(line));
    }
    start = end + 1;
  }
  return out;
}

// The coins a run's clears earn with the default settings: 10, 15 or 20 by the stars of each
// cleared stage, which come from its worst passing grade (none given: one star).
inline int ClearCoins(const std::vector<engine::Json>& lines) {
  int coins = 0;
  int stars = 0;  // of the stage being played; 0 while no passing grade was given
  for (const auto& line : lines) {
    if (line["ev"] == "scene_loaded") {
      stars = 0;
    } else if (line["ev"] == "shot_grade") {
      const std::string grade = line["grade"];
      const int s = grade == "PERFECT" ? 3 : grade == "GREAT" ? 2 : grade == "GOOD" ? 1 : 0;
      if (s > 0)
        stars = stars == 0 ? s : std::min(stars, s);
    } else if (line["ev"] == "stage_result" && line["result"] == "Clear") {
      coins += 5 + 5 * std::max(stars, 1);
    }
  }
  return coins;
}

}  // namespace testing_support
