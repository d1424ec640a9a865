// How much faster than real time the game runs without a window: `stadium --headless --autoplay
// --stages 6` from process start to exit, against the game time it covered (the `t` of its
// trace's last event), several runs, the median.
//
// The headline keeps the trace and the data folder on a memory file system (/dev/shm), so that it
// times the game: the record's durable save (a sync of the file and of its folder, each save) on
// a busy disk would otherwise cost more than the game itself. The same runs with the folder on the
// disk (beside the build) give the second figure, run in turn with the first.
//
//   headless_speed [RUNS]
// The last lines read "headless speed: S x real time" (memory) and
// "headless speed on disk: S x real time".
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "run_process.h"

namespace fs = std::filesystem;

namespace {

constexpr long kTmpfsMagic = 0x01021994;

// The game time of the trace's last event, or a negative number.
double LastEventTime(const fs::path& trace) {
  std::ifstream in(trace);
  std::string line, last;
  while (std::getline(in, line)) {
    if (!line.empty())
      last = line;
  }
  const auto json = engine::Json::parse(last, nullptr, false);
  if (!json.is_object() || !json.contains("t") || !json["t"].is_number())
    return -1;
  return json["t"].get<double>();
}

bool OnMemory(const fs::path& dir) {
  struct statfs s {};
  return statfs(dir.c_str(), &s) == 0 && s.f_type == kTmpfsMagic;
}

// One place to run in: its trace, its data folder and the speeds measured there.
struct Place {
  const char* name;
  fs::path work;
  std::vector<double> speeds;

  fs::path Trace() const { return work / "trace.jsonl"; }
  std::vector<std::string> Command(const fs::path& stadium) const {
    return {stadium.string(), "--headless", "--autoplay",
            "--stages",       "6",          "--trace",
            Trace().string(), "--data-dir", (work / "data").string()};
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  const fs::path stadium = build / "app" / "stadium";
  if (!fs::exists(stadium)) {
    std::fprintf(stderr, "headless_speed: %s is missing; build it first\n", stadium.c_str());
    return 2;
  }
  const std::string own = "stadium_headless_speed_" + std::to_string(getpid());
  Place memory{"memory", fs::path("/dev/shm") / own, {}};
  Place disk{"disk", build / own, {}};
  if (!OnMemory("/dev/shm")) {
    std::fprintf(stderr, "headless_speed: /dev/shm is not a memory file system here\n");
    return 2;
  }
  if (OnMemory(build))
    std::fprintf(stderr, "headless_speed: note: %s is on a memory file system too\n",
                 build.c_str());
  std::vector<Place*> places = {&memory, &disk};
  int status = 0;
  for (Place* p : places) {
    fs::create_directories(p->work);
    bench::RunOnce(p->Command(stadium), true);  // warms the file cache
  }
  std::printf("%-4s %-7s %12s %12s %10s\n", "run", "place", "wall ms", "game s", "speed");
  for (int i = 0; i < runs && status == 0; ++i) {
    for (Place* p : places) {
      const bench::Sample s = bench::RunOnce(p->Command(stadium), true);
      const double gameSeconds = LastEventTime(p->Trace());
      if (s.status != 0 || gameSeconds <= 0 || s.seconds <= 0) {
        std::fprintf(stderr, "headless_speed: run %d on %s failed (status %d)\n", i + 1, p->name,
                     s.status);
        status = 1;
        break;
      }
      p->speeds.push_back(gameSeconds / s.seconds);
      std::printf("%-4d %-7s %12.1f %12.3f %10.0f\n", i + 1, p->name, s.seconds * 1000, gameSeconds,
                  p->speeds.back());
    }
  }
  for (Place* p : places)
    fs::remove_all(p->work);
  if (status != 0)
    return status;
  std::printf("headless speed: %.0f x real time\n", bench::Median(memory.speeds));
  std::printf("headless speed on disk: %.0f x real time\n", bench::Median(disk.speeds));
  return 0;
}
