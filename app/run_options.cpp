#include "app/run_options.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string_view>

#ifndef __EMSCRIPTEN__
#include <CLI/CLI.hpp>
#endif

#include "engine/core/preferences.h"
#include "engine/platform/app_events.h"

std::string DefaultDataDir() {
  namespace fs = std::filesystem;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "stadium").string();
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (fs::path(home) / ".local" / "share" / "stadium").string();
  }
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return (here / kFallbackDataDir).string();
}

namespace {

// A whole number in decimal digits alone: an empty value, a sign, blanks or a base prefix (0x10)
// are refused alike, rather than read as 0 or in another base.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  if (text.empty() || text[0] < '0' || text[0] > '9')
    return false;
  const auto [stop, problem] = std::from_chars(text.data(), end, value);
  return problem == std::errc() && stop == end;
}

// A number of seconds, 0 or more, in decimal (a fraction and an exponent allowed). Read with
// strtod, as the browser build's library has no from_chars for doubles; its hexadecimal and
// its "inf" and "nan" are kept out by the characters allowed.
bool ParseSeconds(const std::string& text, double& value) {
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.') ||
      text.find_first_not_of("0123456789.eE+-") != std::string::npos)
    return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

bool ParseWindowSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  int w = 0, h = 0;
  if (x == std::string_view::npos || !ParseWhole(text.substr(0, x), w) ||
      !ParseWhole(text.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384)
    return false;
  width = w;
  height = h;
  return true;
}

// The file a path names once every link on the way is followed, also one that does not exist
// yet (the link's target made by the first write).
std::filesystem::path Resolved(const std::string& text) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path path = fs::absolute(text, ec);
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
    const fs::path next = fs::read_symlink(path, ec);
    if (ec)
      break;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  const fs::path canonical = fs::weakly_canonical(path, ec);
  return ec ? path : canonical;
}

// Whether two paths name one file, also through links or before it exists.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return a == b || Resolved(a) == Resolved(b) || std::filesystem::equivalent(a, b, ec);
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

// The texts of the options read as numbers or a size, where given, and whether --autoplay was:
// what a reading of the arguments leaves to CheckGiven.
struct GivenTexts {
  std::optional<std::string> stage, seconds, stages, seed, at, window;
  bool autoplay = false;
};

int Refuse(const std::string& message) {
  std::cerr << "stadium: " << message << "\n"
            << "Try 'stadium --help' for the options.\n";
  return 2;
}

// `--autoplay=` or `--trace=` would read as the flag given no value at all.
std::optional<int> RefuseEmptyValues(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.size() > 3 && argument.rfind("--", 0) == 0 && argument.back() == '=') {
      std::cerr << "stadium: " << argument << ": an empty value\n"
                << "Try 'stadium --help' for the options.\n";
      return 2;
    }
  }
  return std::nullopt;
}

#ifndef __EMSCRIPTEN__
// The command line through the library: every option, its help and its checks of form.
std::optional<int> ReadCommandLine(int argc, char** argv, RunOptions& o, GivenTexts& given) {
  CLI::App app{"Stadium: a portrait one-touch sports game.", "stadium"};
  app.add_flag("--headless", o.headless,
               "Run without a window or audio device, at a fixed 1/60 s frame");
  app.add_flag("--fixed-frames", o.fixedFrames,
               "With the window: every frame is 1/60 s of game time, whatever the clock says (a "
               "slow machine plays in slow motion, the same run as headless)");
  // Ranges are checked after parsing, so each refusal can say in words what the flag takes.
  // Numbers are taken as text and read here, each the same way (see ParseWhole).
  std::string stage, seconds, stages, at;
  auto* stageOption = app.add_option("--stage", stage, "Start at stage N (1 is the first)");
  auto* secondsOption = app.add_option("--seconds", seconds, "Stop after S seconds of game time");
  auto* stagesOption = app.add_option("--stages", stages, "Stop after K stage results");
  std::string seed;
  auto* seedOption = app.add_option("--seed", seed, "Seed of the random numbers");
  const auto notEmpty = [](const std::string& text) {
    return text.empty() ? std::string("must not be empty") : std::string();
  };
  app.add_option("--trace", o.tracePath, "Write the event trace to FILE (- for standard output)")
      ->check(notEmpty);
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
  app.add_flag("--watch", o.watch,
               "With --development: when a file of the running stage changes (its scene, a "
               "template, a settings record), load the stage again where it is; a refused edit "
               "keeps the stage and shows the error");
  app.add_flag("--describe-components", o.describeComponents,
               "Print the reference of every component and settings record a scene file may name "
               "(Markdown, as docs/components.md) and exit");
  auto* autoplayOption = app.add_option("--autoplay", o.autoplay,
                                        "A built-in player that clears every stage (=fail: misses)")
                             ->expected(0, 1)
                             ->default_str("clear")
                             ->check(CLI::IsMember({"clear", "fail"}));
  app.add_option("--screenshot", o.screenshotPath, "Save the window's picture to FILE.png and exit")
      ->check(notEmpty);
  auto* atOption = app.add_option("--at", at, "Game time of the screenshot, seconds");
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
    return Refuse(e.what());
  }
  const auto take = [](const CLI::Option* option, const std::string& text,
                       std::optional<std::string>& out) {
    if (*option)
      out = text;
  };
  take(stageOption, stage, given.stage);
  take(secondsOption, seconds, given.seconds);
  take(stagesOption, stages, given.stages);
  take(seedOption, seed, given.seed);
  take(atOption, at, given.at);
  take(windowOption, windowSize, given.window);
  given.autoplay = autoplayOption->count() > 0;
  return std::nullopt;
}
#endif

// What every reading of the arguments is checked for once it has read them: numbers and ranges,
// options that go only together, outputs that would write over an input or the player's record.
std::optional<int> CheckGiven(const GivenTexts& given, RunOptions& o) {
  if (given.stage && !(ParseWhole(*given.stage, o.stage) && o.stage >= 1))
    return Refuse("--stage: must be 1 or more (a whole number, in decimal digits)");
  o.stageGiven = given.stage.has_value();
  if (o.watch && !o.development)
    return Refuse("--watch: only with --development (a player's run never reloads its stage)");
  int stageCount = 0;
  if (given.stages && !(ParseWhole(*given.stages, stageCount) && stageCount >= 1))
    return Refuse("--stages: must be 1 or more (a whole number, in decimal digits)");
  double secondsLimit = 0;
  if (given.seconds && !ParseSeconds(*given.seconds, secondsLimit))
    return Refuse("--seconds: must be a number of seconds, 0 or more");
  if (given.at && !ParseSeconds(*given.at, o.screenshotAt))
    return Refuse("--at: must be a number of seconds, 0 or more");
  if (given.at && o.screenshotPath.empty())
    return Refuse("--at: only with --screenshot (the game time of the picture)");
  if (given.seed) {
    o.seedGiven = true;
    if (!ParseWhole(*given.seed, o.seed))
      return Refuse("--seed: must be a whole number from 0 to 18446744073709551615");
  }
  if (given.seconds)
    o.seconds = secondsLimit;
  if (given.stages)
    o.stages = stageCount;
  if (given.autoplay && o.autoplay.empty())
    o.autoplay = "clear";
  if (!o.screenshotPath.empty() && o.headless) {
    std::cerr << "stadium: --screenshot needs the window; it cannot be used with --headless\n";
    return 2;
  }
  // Two outputs in one file garble both; an output over the input destroys it before it is read.
  const std::pair<const char*, const std::string*> files[] = {{"--input", &o.inputPath},
                                                              {"--record", &o.recordPath},
                                                              {"--trace", &o.tracePath},
                                                              {"--screenshot", &o.screenshotPath}};
  for (size_t i = 0; i < std::size(files); ++i) {
    for (size_t j = i + 1; j < std::size(files); ++j) {
      const std::string& a = *files[i].second;
      const std::string& b = *files[j].second;
      if (!a.empty() && !b.empty() && a != "-" && b != "-" && SameFile(a, b))
        return Refuse(std::string(files[j].first) + ": must not be the " + files[i].first +
                      " file, which it would write over");
    }
  }
  if (given.window)
    ParseWindowSize(*given.window, o.windowWidth, o.windowHeight);
  if (o.dataDir.empty()) {
    o.dataDir = DefaultDataDir();
    const auto unset = [](const char* name) { return !std::getenv(name) || !*std::getenv(name); };
    o.dataDirFallback = unset("XDG_DATA_HOME") && unset("HOME");
  }
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--record", &o.recordPath}, {"--trace", &o.tracePath}, {"--screenshot", &o.screenshotPath}};
  for (const auto& [flag, path] : outputs) {
    if (path->empty() || *path == "-")
      continue;
    if (const auto kept = DataFolderFile(*path, o.dataDir))
      return Refuse(std::string(flag) + ": must not be " + *kept +
                    ", which the data folder keeps (the player's record, its lock or its log)");
  }
  return std::nullopt;
}

// The page's own arguments, those its address makes, read without the command-line library: the
// page starts sooner without building every option the desktop's command line has. The values
// are checked as the command line's are, with the same words.
std::optional<int> ReadPageArguments(int argc, char** argv, RunOptions& o, GivenTexts& given) {
  const std::pair<std::string_view, std::optional<std::string>*> valued[] = {
      {"--stage", &given.stage}, {"--stages", &given.stages}, {"--seed", &given.seed}};
  const std::pair<std::string_view, std::string*> paths[] = {{"--data-dir", &o.dataDir},
                                                             {"--trace", &o.tracePath}};
  const std::pair<std::string_view, bool*> flags[] = {{"--fixed-frames", &o.fixedFrames},
                                                      {"--development", &o.development}};
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const auto value = [&]() -> std::optional<std::string> {
      if (equals != std::string_view::npos)
        return std::string(argument.substr(equals + 1));
      if (i + 1 < argc)
        return std::string(argv[++i]);
      return std::nullopt;
    };
    const auto isName = [&](const auto& entry) { return entry.first == name; };
    if (name == "--autoplay") {
      given.autoplay = true;
      o.autoplay = equals == std::string_view::npos ? "" : std::string(argument.substr(equals + 1));
      if (!o.autoplay.empty() && o.autoplay != "clear" && o.autoplay != "fail")
        return Refuse("--autoplay: " + o.autoplay + " is not clear or fail");
    } else if (const auto* flag = std::find_if(std::begin(flags), std::end(flags), isName);
               flag != std::end(flags) && equals == std::string_view::npos) {
      *flag->second = true;
    } else if (const auto* option = std::find_if(std::begin(valued), std::end(valued), isName);
               option != std::end(valued)) {
      *option->second = value();
      if (!*option->second)
        return Refuse(std::string(name) + ": needs a value");
    } else if (const auto* path = std::find_if(std::begin(paths), std::end(paths), isName);
               path != std::end(paths)) {
      const std::optional<std::string> text = value();
      if (!text || text->empty())
        return Refuse(std::string(name) + ": must not be empty");
      *path->second = *text;
    } else {
      return Refuse(std::string(argument) + ": not an option of the page");
    }
  }
  return std::nullopt;
}

using ReadArguments = std::optional<int> (*)(int argc, char** argv, RunOptions& o,
                                             GivenTexts& given);

std::optional<int> ReadAndCheck(int argc, char** argv, RunOptions& o, ReadArguments read) {
  GivenTexts given;
  if (auto status = RefuseEmptyValues(argc, argv))
    return status;
  if (auto status = read(argc, argv, o, given))
    return status;
  return CheckGiven(given, o);
}

}  // namespace

std::optional<int> ParsePageArguments(int argc, char** argv, RunOptions& options) {
  return ReadAndCheck(argc, argv, options, ReadPageArguments);
}

std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& options) {
#ifdef __EMSCRIPTEN__
  return ParsePageArguments(argc, argv, options);
#else
  return ReadAndCheck(argc, argv, options, ReadCommandLine);
#endif
}
