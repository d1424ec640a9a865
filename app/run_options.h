#pragma once
// What a run of `stadium` was asked to do, from its command line.
#include <cstdint>
#include <optional>
#include <string>

struct RunOptions {
  bool headless = false;
  bool fixedFrames = false;       // windowed: each frame 1/60 s of game time, whatever the clock
  int stage = 1;                  // start at this stage
  bool stageGiven = false;        // --stage was on the command line (over a recorded run's own)
  bool seedGiven = false;         // --seed, likewise
  std::optional<double> seconds;  // stop after this much game time
  std::optional<int> stages;      // stop after this many stage results
  std::string tracePath;          // "-" for standard output
  std::uint64_t seed = 1;
  std::string dataDir;           // the preference store's folder
  bool dataDirFallback = false;  // neither XDG_DATA_HOME nor HOME said where it goes
  std::string inputPath;         // an input script to replay
  std::string recordPath;        // where to record the run's input, replayable with --input
  bool development = false;
  bool listStages = false;
  bool check = false;               // check every file of the assets and exit
  bool describeComponents = false;  // print the component reference and exit
  bool watch = false;               // reload the stage when one of its files changes
  std::string autoplay;             // "", "clear" or "fail"
  std::string screenshotPath;
  double screenshotAt = 0;
  std::string assetsDir;  // empty: the game's own
  int windowWidth = 414;  // the window's size in the desktop's points
  int windowHeight = 736;
};

// Parses the command line. Returns the exit status to stop with (0 after --help, 2 for a bad
// command line, with the message written to standard error), or nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& options);

// The same for the arguments the page's address makes (--data-dir, --autoplay[=fail], --stage,
// --stages, --seed, --trace, --fixed-frames, --development), read without the command-line
// library, as ParseCommandLine does in the browser; anything else is refused.
std::optional<int> ParsePageArguments(int argc, char** argv, RunOptions& options);

// The data folder when neither XDG_DATA_HOME nor HOME is set: in the current folder.
inline constexpr const char* kFallbackDataDir = "stadium-data";

// $XDG_DATA_HOME/stadium, or ~/.local/share/stadium, or ./stadium-data made absolute.
std::string DefaultDataDir();
