// How much faster than real time the game runs without a window: `stadium --headless --autoplay
// --stages 6` from process start to exit, against the game time it covered (the `t` of its
// trace's last event), several runs, the median.
//
//   headless_speed [RUNS]
// The last line reads "headless speed: S x real time".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_process.h"

namespace fs = std::filesystem;

namespace {

// The game time of the trace's last event, or a negative number.
double LastEventTime(const fs::path& trace) {
  std::ifstream in(trace);
  std::string line, last;
  while (std::getline(in, line)) {
    if (!line.empty())
      last = line;
  }
  const auto json = nlohmann::json::parse(last, nullptr, false);
  if (!json.is_object() || !json.contains("t") || !json["t"].is_number())
    return -1;
  return json["t"].get<double>();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  const fs::path stadium = build / "app" / "stadium";
  if (!fs::exists(stadium)) {
    std::fprintf(stderr, "headless_speed: %s is missing; build it first\n", stadium.c_str());
    return 2;
  }
  const fs::path work =
      fs::temp_directory_path() / ("stadium_headless_speed_" + std::to_string(getpid()));
  fs::create_directories(work);
  const fs::path trace = work / "trace.jsonl";
  const std::vector<std::string> command = {
      stadium.string(), "--headless", "--autoplay",
      "--stages",       "6",          "--trace",
      trace.string(),   "--data-dir", (work / "data").string()};
  bench::RunOnce(command, true);  // warms the file cache
  std::vector<double> speeds;
  std::printf("%-4s %12s %12s %10s\n", "run", "wall ms", "game s", "speed");
  for (int i = 0; i < runs; ++i) {
    const bench::Sample s = bench::RunOnce(command, true);
    const double gameSeconds = LastEventTime(trace);
    if (s.status != 0 || gameSeconds <= 0 || s.seconds <= 0) {
      std::fprintf(stderr, "headless_speed: run %d failed (status %d)\n", i + 1, s.status);
      fs::remove_all(work);
      return 1;
    }
    speeds.push_back(gameSeconds / s.seconds);
    std::printf("%-4d %12.1f %12.3f %10.0f\n", i + 1, s.seconds * 1000, gameSeconds, speeds.back());
  }
  fs::remove_all(work);
  std::printf("headless speed: %.0f x real time\n", bench::Median(speeds));
  return 0;
}
