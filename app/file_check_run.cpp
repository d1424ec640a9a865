/*
 * Turns the checker's report on a headless engine, made for this call alone, into printed lines
 * and an exit status.
 */
#include "app/file_check_run.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/io/file_check.h"

int RunFileCheck(const RunOptions& options) {
  engine::EngineDef def;
  def.assetsDir = options.assetsDir;
  def.headless = true;
  def.echoLog = false;  // what the loaders log is in the report
  engine::Engine engine(def);
  const engine::FileCheckReport report = engine::CheckGameFiles(engine);
  for (const std::string& problem : report.problems)
    std::printf("%s\n", problem.c_str());
  const auto count = [](int n, const char* one, const char* many) {
    // Picks the singular for exactly 1, so 0 gives "0 scenes" and 1 gives "1 scene".
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  // Built before the outcome is known, as both summary lines end with it: a clean run also says
  // how much was checked.
  const std::string checked = count(report.scenes, "scene", "scenes") + ", " +
                              count(report.templates, "template", "templates") + " and " +
                              count(report.assets, "other asset", "other assets");
  if (report.problems.empty()) {
    std::printf("stadium --check: no problems in %s\n", checked.c_str());
    return 0;
  }
  std::printf("stadium --check: %s in %s\n",
              count(static_cast<int>(report.problems.size()), "problem", "problems").c_str(),
              checked.c_str());
  return 1;
}
