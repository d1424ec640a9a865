// What the game costs in a window against the least a window presenting frames costs: the CPU
// time (all threads) of the free kick (`stadium --stage N`, N the build list's place of
// 01_soccer.json) over a stretch of its run, against tools/bare_window
// clearing and presenting the same number of frames a second for as long, at the game's window
// (414 x 736) and at the design screen's size (1242 x 2208). Runs alternate between the two
// programs, so a machine busy for a while slows both. Needs a display; without one it runs itself
// again under xvfb-run, on a screen tall enough for the larger window.
//
//   window_cost [RUNS] [SECONDS]
// The last two lines read "window cpu ratio: R (414 x 736)" and "window cpu ratio: R (1242 x
// 2208)" (game over bare, medians).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/json.h"
#include "run_process.h"
#include "under_xvfb.h"

namespace fs = std::filesystem;

namespace {

// Past the window's opening, the splash (3 s) and the stage's loading.
constexpr double kSettleSeconds = 3.5;

struct Cost {
  double cpuShare = -1;  // CPU seconds per second over the measured stretch (1 = one core)
  double framesPerSecond = 0;
  bool ok = false;
};

// CPU seconds the process has used so far, all its threads, or a negative number.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line))
    return -1;
  // The name in parentheses may hold spaces; the fields after it are counted from there.
  const size_t close = line.rfind(')');
  if (close == std::string::npos)
    return -1;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14)
      utime = std::atof(field.c_str());
    if (i == 15) {
      stime = std::atof(field.c_str());
      break;
    }
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Starts the program with its standard error into `errors`, measures its CPU share from
// kSettleSeconds on for `seconds`, and waits for its end.
Cost Measure(const std::vector<std::string>& command, const fs::path& errors, double seconds) {
  std::vector<char*> argv = bench::ArgvOf(command);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Cost cost;
  if (pid < 0)
    return cost;
  using Clock = std::chrono::steady_clock;
  std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
  const double cpuStart = CpuSeconds(pid);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double cpuEnd = CpuSeconds(pid);
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  int status = 0;
  if (waitpid(pid, &status, 0) < 0)
    return cost;
  cost.ok = cpuStart >= 0 && cpuEnd >= cpuStart && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  cost.cpuShare = (cpuEnd - cpuStart) / wall;
  return cost;
}

// The game's frames a second in the stage: from the trace's last scene loading to its last event
// (the run's end), by their frame numbers and times.
double GameFramesPerSecond(const fs::path& trace) {
  std::ifstream in(trace);
  std::string line;
  engine::Json loaded, last;
  while (std::getline(in, line)) {
    auto json = engine::Json::parse(line, nullptr, false);
    if (!json.is_object() || !json.contains("t") || !json.contains("frame") ||
        !json["t"].is_number() || !json["frame"].is_number())
      continue;
    if (json.value("ev", "") == "scene_loaded")
      loaded = json;
    last = std::move(json);
  }
  if (loaded.is_null() || last.is_null())
    return 0;
  const double seconds = last["t"].get<double>() - loaded["t"].get<double>();
  const double frames = last["frame"].get<double>() - loaded["frame"].get<double>();
  return seconds > 0 ? frames / seconds : 0;
}

// The bare window's frames a second, from the line it ends with.
double BareFramesPerSecond(const fs::path& errors) {
  std::ifstream in(errors);
  std::string line;
  while (std::getline(in, line)) {
    long frames = 0;
    double seconds = 0;
    if (std::sscanf(line.c_str(), "bare_window: %ld frames presented in %lf s", &frames,
                    &seconds) == 2 &&
        seconds > 0)
      return static_cast<double>(frames) / seconds;
  }
  return 0;
}

// The stage number of a scene file in the build list, from `stadium --list-stages`; 0 when it is
// not there.
int StageOf(const fs::path& stadium, const std::string& scene) {
  const std::string command = "'" + stadium.string() + "' --list-stages 2>/dev/null";
  FILE* list = popen(command.c_str(), "r");
  if (!list)
    return 0;
  int found = 0;
  char line[512];
  while (std::fgets(line, sizeof line, list)) {
    int number = 0;
    char file[256] = {};
    if (std::sscanf(line, "%d %255s", &number, file) == 2 && scene == file)
      found = number;
  }
  pclose(list);
  return found;
}

struct Size {
  int width, height;
};

}  // namespace

int main(int argc, char** argv) {
  bench::RunUnderXvfbWithoutDisplay("window_cost", argc, argv, "1280x2304x24");
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 5.0;
  const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  const fs::path stadium = build / "app" / "stadium";
  const fs::path bare = build / "tools" / "bare_window";
  for (const fs::path& p : {stadium, bare}) {
    if (!fs::exists(p)) {
      std::fprintf(stderr, "window_cost: %s is missing; build it first\n", p.c_str());
      return 2;
    }
  }
  const int stage = StageOf(stadium, "01_soccer.json");
  if (stage < 1) {
    std::fprintf(stderr, "window_cost: the free kick (01_soccer.json) is not in the build list\n");
    return 2;
  }
  std::printf("the free kick is stage %d\n", stage);
  const fs::path work =
      fs::temp_directory_path() / ("stadium_window_cost_" + std::to_string(getpid()));
  fs::create_directories(work);
  // The run ends a second after the measured stretch, well before the stage's 8.5 s limit.
  const std::string runSeconds = std::to_string(kSettleSeconds + seconds + 1);
  std::vector<std::string> lines;
  for (const Size size : {Size{414, 736}, Size{1242, 2208}}) {
    const std::string window = std::to_string(size.width) + "x" + std::to_string(size.height);
    std::vector<double> gameShares, bareShares, gameRates, bareRates;
    std::printf("%-4s %-10s %12s %12s %12s %12s\n", "run", "window", "stadium %", "stadium fps",
                "bare %", "bare fps");
    for (int i = 0; i < runs; ++i) {
      fs::remove_all(work / "data");
      const fs::path trace = work / "trace.jsonl";
      const Cost game = Measure(
          {stadium.string(), "--stage", std::to_string(stage), "--window", window, "--seconds",
           runSeconds, "--trace", trace.string(), "--data-dir", (work / "data").string()},
          work / "stadium.err", seconds);
      const double gameRate = GameFramesPerSecond(trace);
      // The bare window presents as many frames a second as the game managed.
      const std::string rate = std::to_string(gameRate > 1 ? gameRate : 60.0);
      const Cost base =
          Measure({bare.string(), "--window", window, "--seconds", runSeconds, "--rate", rate},
                  work / "bare.err", seconds);
      const double bareRate = BareFramesPerSecond(work / "bare.err");
      if (!game.ok || !base.ok || gameRate <= 0 || bareRate <= 0) {
        std::fprintf(stderr, "window_cost: a run failed (see %s and %s)\n",
                     (work / "stadium.err").c_str(), (work / "bare.err").c_str());
        return 1;
      }
      gameShares.push_back(game.cpuShare);
      bareShares.push_back(base.cpuShare);
      gameRates.push_back(gameRate);
      bareRates.push_back(bareRate);
      std::printf("%-4d %-10s %12.1f %12.1f %12.1f %12.1f\n", i + 1, window.c_str(),
                  game.cpuShare * 100, gameRate, base.cpuShare * 100, bareRate);
    }
    const double g = bench::Median(gameShares), b = bench::Median(bareShares);
    std::printf("%-4s %-10s %12.1f %12.1f %12.1f %12.1f\n", "med", window.c_str(), g * 100,
                bench::Median(gameRates), b * 100, bench::Median(bareRates));
    char line[96];
    std::snprintf(line, sizeof line, "window cpu ratio: %.2f (%d x %d)", g / b, size.width,
                  size.height);
    lines.push_back(line);
  }
  fs::remove_all(work);
  for (const std::string& line : lines)
    std::printf("%s\n", line.c_str());
  return 0;
}
