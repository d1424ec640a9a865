#include "app/run_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "engine/core/preferences.h"
#include "engine/platform/app_events.h"

std::string DefaultDataDir() {
  namespace fs = std::filesystem;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "stadium").string();
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (fs::path(home) / ".local" / "share" / "stadium").string();
  }
  return "stadium-data";
}

namespace {

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 64 ||
      h < 64 || w > 16384 || h > 16384)
    return false;
  width = w;
  height = h;
  return true;
}

// The file of the data folder that `path` names, if any: writing a trace, a recording or a
// picture there would cut the player's record short (or the lock, or the activations log) before
// the run has read it.
std::optional<std::string> DataFolderFile(const std::string& path, const std::string& dataDir) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path given = fs::weakly_canonical(path, error);
  for (const char* name :
       {engine::Preferences::kFileName, engine::Preferences::kLockFileName,
        engine::Preferences::kOwnerFileName, engine::AppEventsSystem::kLogFileName}) {
    const fs::path kept = fs::path(dataDir) / name;
    std::error_code keptError;
    const fs::path keptCanonical = fs::weakly_canonical(kept, keptError);
    if ((!error && !keptError && given == keptCanonical) || fs::equivalent(path, kept, keptError))
      return kept.string();
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& o) {
  CLI::App app{"Stadium: a portrait one-touch sports game.", "stadium"};
  app.add_flag("--headless", o.headless,
               "Run without a window or audio device, at a fixed 1/60 s frame");
  app.add_flag("--fixed-frames", o.fixedFrames,
               "With the window: every frame is 1/60 s of game time, whatever the clock says (a "
               "slow machine plays in slow motion, the same run as headless)");
  // Ranges are checked after parsing, so each refusal can say in words what the flag takes.
  auto* stageOption = app.add_option("--stage", o.stage, "Start at stage N (1 is the first)");
  double seconds = 0;
  auto* secondsOption = app.add_option("--seconds", seconds, "Stop after S seconds of game time");
  int stages = 0;
  auto* stagesOption = app.add_option("--stages", stages, "Stop after K stage results");
  app.add_option("--trace", o.tracePath, "Write the event trace to FILE (- for standard output)");
  std::string seed;
  auto* seedOption = app.add_option("--seed", seed, "Seed of the random numbers");
  const auto notEmpty = [](const std::string& text) {
    return text.empty() ? std::string("must not be empty") : std::string();
  };
  app.add_option("--data-dir", o.dataDir, "Folder of the player's saved data")->check(notEmpty);
  app.add_option("--input", o.inputPath, "Replay pointer and key events from a JSON Lines file")
      ->check(CLI::ExistingFile);
  app.add_option("--record", o.recordPath,
                 "Record the run's input, seed and frame times to FILE, replayable with --input")
      ->check(notEmpty);
  app.add_flag("--development", o.development, "A development build: the debug screen shows");
  app.add_flag("--list-stages", o.listStages, "Print the stages of the build list and exit");
  app.add_flag("--check", o.check,
               "Check every scene, template and settings record of the assets, print every "
               "problem found, and exit (status 1 when there is one)");
  auto* autoplayOption = app.add_option("--autoplay", o.autoplay,
                                        "A built-in player that clears every stage (=fail: misses)")
                             ->expected(0, 1)
                             ->default_str("clear")
                             ->check(CLI::IsMember({"clear", "fail"}));
  app.add_option("--screenshot", o.screenshotPath,
                 "Save the window's picture to FILE.png and exit");
  auto* atOption = app.add_option("--at", o.screenshotAt, "Game time of the screenshot, seconds");
  app.add_option("--assets", o.assetsDir, "The game's assets folder (for tools and tests)")
      ->check(CLI::ExistingDirectory);
  std::string windowSize;
  auto* windowOption =
      app.add_option("--window", windowSize,
                     "The window's size in points, WIDTHxHEIGHT (414x736); a landscape window "
                     "shows the portrait picture whole, with bars at the sides")
          ->check([](const std::string& text) {
            int w = 0, h = 0;
            return ParseWindowSize(text, w, h)
                       ? std::string()
                       : std::string("expected WIDTHxHEIGHT, each from 64 to 16384");
          });
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "stadium: " << e.what() << "\n"
              << "Try 'stadium --help' for the options.\n";
    return 2;
  }
  auto refuse = [](const std::string& message) {
    std::cerr << "stadium: " << message << "\n"
              << "Try 'stadium --help' for the options.\n";
    return 2;
  };
  if (o.stage < 1)
    return refuse("--stage: must be 1 or more");
  o.stageGiven = stageOption->count() > 0;
  if (*stagesOption && stages < 1)
    return refuse("--stages: must be 1 or more");
  if (*secondsOption && !(std::isfinite(seconds) && seconds >= 0))
    return refuse("--seconds: must be a number of seconds, 0 or more");
  if (*atOption && !(std::isfinite(o.screenshotAt) && o.screenshotAt >= 0))
    return refuse("--at: must be a number of seconds, 0 or more");
  if (*atOption && o.screenshotPath.empty())
    return refuse("--at: only with --screenshot (the game time of the picture)");
  if (*seedOption) {
    o.seedGiven = true;
    const char* end = seed.data() + seed.size();
    const auto [stop, problem] = std::from_chars(seed.data(), end, o.seed);
    if (seed.empty() || problem != std::errc() || stop != end)
      return refuse("--seed: must be a whole number from 0 to 18446744073709551615");
  }
  if (*secondsOption)
    o.seconds = seconds;
  if (*stagesOption)
    o.stages = stages;
  if (*autoplayOption && o.autoplay.empty())
    o.autoplay = "clear";
  if (!o.screenshotPath.empty() && o.headless) {
    std::cerr << "stadium: --screenshot needs the window; it cannot be used with --headless\n";
    return 2;
  }
  if (*windowOption && o.headless) {
    std::cerr << "stadium: --window needs the window; it cannot be used with --headless\n";
    return 2;
  }
  if (!o.recordPath.empty() && !o.inputPath.empty()) {
    std::error_code error;
    if (o.recordPath == o.inputPath ||
        std::filesystem::equivalent(o.recordPath, o.inputPath, error))
      return refuse("--record: must not be the --input file, which it would write over");
  }
  if (*windowOption)
    ParseWindowSize(windowSize, o.windowWidth, o.windowHeight);
  if (o.dataDir.empty())
    o.dataDir = DefaultDataDir();
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--record", &o.recordPath}, {"--trace", &o.tracePath}, {"--screenshot", &o.screenshotPath}};
  for (const auto& [flag, path] : outputs) {
    if (path->empty() || *path == "-")
      continue;
    if (const auto kept = DataFolderFile(*path, o.dataDir))
      return refuse(std::string(flag) + ": must not be " + *kept +
                    ", which the data folder keeps (the player's record, its lock or its log)");
  }
  return std::nullopt;
}
