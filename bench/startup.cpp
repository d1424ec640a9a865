// Start-up cost of the game against the least a windowed SDL2 + OpenGL program needs: the time
// from starting the process until the first frame with the title on it is on the screen, and the
// peak memory then, for `stadium --screenshot FILE --at 0.04` and for tools/bare_window side by
// side, each run several times in turn. Needs a display; without one it runs itself again under
// xvfb-run.
//
// Both programs write a line on standard error right after presenting the frame measured; the
// time is taken when that line arrives, so neither the screenshot's saving nor either program's
// teardown counts. The splash opens on the game's first frame (its clock reads 1/60 s) with the
// title fully transparent, and fades it in with an eased curve: its alpha, kept in a byte, first
// rounds above 0 at about 0.037 s, so the frame at 0.04 s or the one after is the first that
// draws the title (at 60 frames a second the third). Each run's picture is checked to show it.
// The game's first frame (`--at 0`, white) is timed too, as "first frame ratio": what start-up
// costs before the fade's own time. For reference, so is the bare window drawing one picture
// (`bare_window --picture`): on a software rasteriser the first drawing with a shader costs time
// and memory of its own that no program showing a picture avoids.
//
//   startup [RUNS]
// The last line reads "startup ratio: T, memory ratio: M" (game over bare, medians); a line before
// it gives how much of the program's own code is resident at the title.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/screenshot.h"
#include "run_process.h"
#include "under_xvfb.h"

namespace fs = std::filesystem;
using bench::Median;
using bench::RunUntilMark;
using bench::Sample;

namespace {

// The line each program writes once its frame is on the screen.
constexpr const char* kShownMark = "is on the screen";

// Whether the picture holds more than one colour: the splash with its title does, however faint.
bool ShowsSomething(const fs::path& file) {
  const engine::Result<engine::RgbPicture> picture = engine::LoadPicture(file.string());
  if (!picture) {
    std::fprintf(stderr, "startup: %s\n", picture.GetError().Text().c_str());
    return false;
  }
  const std::vector<std::uint8_t>& rgb = picture->rgb;
  for (size_t i = 3; i < rgb.size(); ++i) {
    if (rgb[i] != rgb[i % 3])
      return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  bench::RunUnderXvfbWithoutDisplay("startup", argc, argv, "1280x1024x24");
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  const fs::path stadium = build / "app" / "stadium";
  const fs::path bare = build / "tools" / "bare_window";
  for (const fs::path& p : {stadium, bare}) {
    if (!fs::exists(p)) {
      std::fprintf(stderr, "startup: %s is missing; build it first\n", p.c_str());
      return 2;
    }
  }
  const fs::path work = fs::temp_directory_path() / ("stadium_startup_" + std::to_string(getpid()));
  fs::create_directories(work);
  const std::vector<std::string> game = {
      stadium.string(), "--screenshot", (work / "frame.png").string(), "--at",
      "0.04",           "--data-dir",   (work / "data").string()};
  std::vector<std::string> firstFrame = game;
  firstFrame[4] = "0";
  const std::vector<std::string> plain = {bare.string()};
  const std::vector<std::string> picture = {bare.string(), "--picture"};

  // One untimed run each first, so all start from a warm file cache.
  RunUntilMark(game, kShownMark);
  RunUntilMark(firstFrame, kShownMark);
  RunUntilMark(plain, kShownMark);
  RunUntilMark(picture, kShownMark);
  std::vector<double> gameTimes, firstTimes, bareTimes, pictureTimes;
  std::vector<long> gameMemory, bareMemory, pictureMemory, gameCode;
  std::printf("%-4s %14s %14s %14s %14s %14s\n", "run", "stadium ms", "first frame ms", "bare ms",
              "stadium MiB", "bare MiB");
  for (int i = 0; i < runs; ++i) {
    const Sample g = RunUntilMark(game, kShownMark);
    const bool titleShown = ShowsSomething(work / "frame.png");
    const Sample f = RunUntilMark(firstFrame, kShownMark);
    const Sample b = RunUntilMark(plain, kShownMark);
    const Sample p = RunUntilMark(picture, kShownMark);
    if (g.status != 0 || f.status != 0 || b.status != 0 || p.status != 0 || g.markSeconds < 0 ||
        f.markSeconds < 0 || b.markSeconds < 0 || p.markSeconds < 0) {
      std::fprintf(
          stderr, "startup: a run failed or never showed its frame (stadium %d, %d; bare %d, %d)\n",
          g.status, f.status, b.status, p.status);
      fs::remove_all(work);
      return 1;
    }
    if (!titleShown) {
      std::fprintf(stderr, "startup: the game's measured frame does not show the title\n");
      fs::remove_all(work);
      return 1;
    }
    gameTimes.push_back(g.markSeconds);
    firstTimes.push_back(f.markSeconds);
    bareTimes.push_back(b.markSeconds);
    // The peak as the frame came; a program gone too soon to be read gives its whole run's.
    gameMemory.push_back(g.markPeakKb > 0 ? g.markPeakKb : g.peakKb);
    gameCode.push_back(g.markCodeKb);
    bareMemory.push_back(b.markPeakKb > 0 ? b.markPeakKb : b.peakKb);
    pictureTimes.push_back(p.markSeconds);
    pictureMemory.push_back(p.markPeakKb > 0 ? p.markPeakKb : p.peakKb);
    std::printf("%-4d %14.1f %14.1f %14.1f %14.1f %14.1f\n", i + 1, g.markSeconds * 1000,
                f.markSeconds * 1000, b.markSeconds * 1000, gameMemory.back() / 1024.0,
                bareMemory.back() / 1024.0);
  }
  fs::remove_all(work);
  const double gt = Median(gameTimes), ft = Median(firstTimes), bt = Median(bareTimes);
  const double gm = static_cast<double>(Median(gameMemory)),
               bm = static_cast<double>(Median(bareMemory));
  std::printf("%-4s %14.1f %14.1f %14.1f %14.1f %14.1f\n", "med", gt * 1000, ft * 1000, bt * 1000,
              gm / 1024, bm / 1024);
  const double pt = Median(pictureTimes), pm = static_cast<double>(Median(pictureMemory));
  std::printf("bare window with a picture: %.1f ms, %.1f MiB (%.2f, %.2f of the bare window's)\n",
              pt * 1000, pm / 1024, pt / bt, pm / bm);
  // Of the program's own code (and its window module's), how much the title's frame has resident:
  // it grows when the start-up runs code that app/startup_sections.txt does not list.
  std::printf("stadium's own code resident at the title: %ld KB (scripts/startup_order.py)\n",
              Median(gameCode));
  std::printf("first frame ratio: %.2f\n", ft / bt);
  std::printf("startup ratio: %.2f, memory ratio: %.2f\n", gt / bt, gm / bm);
  return 0;
}
