#include "app/game_runner.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <numeric>
#include <optional>

#include "app/autoplay.h"
#include "app/stage_watch.h"
#include "engine/core/engine.h"
#include "engine/core/picture_fit.h"
#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_script.h"
#include "engine/input/replay_frames.h"
#include "engine/io/scene_files.h"
#include "engine/platform/window_run.h"
#include "src/core/stage_trans_manager.h"
#ifdef __EMSCRIPTEN__
#include "app/web/browser_page.h"
#include "app/web/browser_storage.h"
#endif

namespace {

// Game seconds after which a headless run without --seconds stops (for each stage of --stages).
constexpr double kDefaultHeadlessSeconds = 60;
// The design screen's shape, 1242 x 2208: wider windows show it between bars.
constexpr float kDesignAspect = 1242.0f / 2208;
// Why a headless run ends whose script paused the game and never resumed it.
constexpr const char* kPausedForGood = "paused, and no input left to resume";

int ListStages(engine::Engine& engine) {
  engine::SceneSource* source = engine.GetSceneSource();
  for (int i = 0; i < source->Count(); ++i) {
    std::printf("%d  %s%s\n", i, source->FileName(i).c_str(), i == 0 ? "  (start-up)" : "");
  }
  return 0;
}

// What the command line asked of the run as a whole: the start stage, and when to stop. Checked
// at the end of every frame, windowed or headless alike.
class RunControl : public engine::EngineSystem {
 public:
  RunControl(engine::Engine& engine, const RunOptions& options) : engine(engine), options(options) {
    auto& events = engine.Events();
    events.Listen<engine::StageResultEvent>([this](const engine::StageResultEvent&) {
      if (++results == this->options.stages.value_or(-1)) {
        lastResultAt = TraceTime();
        if (auto* autoplay = this->engine.FindSystem<Autoplay>())
          autoplay->Stop();
      }
    });
    // The last result's screen (clear or failed) still shows before the run stops, and what it
    // plays (the coin's flight to the counter) ends.
    events.Listen<engine::ResultScreenShownEvent>([this](const engine::ResultScreenShownEvent&) {
      if (lastResultAt && !lastScreenShownAt)
        lastScreenShownAt = TraceTime();
    });
  }
  int Order() const override { return 1000; }

  void EndFrame() override {
    if (engine.GetTrace().Failed()) {
      engine.RequestQuit(kTraceFailed);
      return;
    }
    if (!startupChecked) {
      // The start-up scene holds the interface root: without it nothing would ever happen.
      startupChecked = true;
      if (engine.ActiveScene().BuildIndex() != 0) {
        engine.RequestQuit(kStartupRefused);
        return;
      }
    }
    // The scene of the stage to start at refused leaves the splash up for ever, with nothing on it
    // to touch: the run ends as it does for a refused start-up scene. (A stage refused later
    // leaves its result screen up, whose button goes on to the stage after.) A development run
    // goes on, as the file may be in the middle of an edit and the R key loads it again.
    if (loadAsked && !engine.SceneLoadedThisFrame() && engine.ActiveScene().BuildIndex() == 0 &&
        !options.development) {
      engine.RequestQuit(kSceneRefused);
      return;
    }
    if (!startStageSet) {
      // The interface root sets progression up on its first frame; a start stage other than 1
      // goes through the same clamped setter the debug screen uses.
      startStageSet = true;
      if (options.stage != 1) {
        StageTransManager::i().CurrentStageNum(options.stage);
        if (engine.IsLoadPending())
          StageTransManager::i().ReLoadStage(engine);
      }
    }
    loadAsked = engine.IsLoadPending();
    const double now = engine.GetClock().PreciseTime();
    if (lastResultAt && (lastScreenShownAt ? now + 1e-9 >= *lastScreenShownAt + kScreenSettle
                                           : now >= *lastResultAt + kResultScreenWait)) {
      engine.RequestQuit("stages");
    } else if (limit && now + 1e-9 >= *limit) {
      engine.RequestQuit("seconds");
    } else if (recordingEnd && engine.GetClock().FrameCount() >= recordingEnd->first) {
      // A replayed recording ends where the recorded run did, and as it did.
      engine.RequestQuit(recordingEnd->second);
    } else if (PausedForGood()) {
      engine.RequestQuit(kPausedForGood);
    }
  }

  std::optional<double> limit;
  std::optional<std::pair<long long, std::string>> recordingEnd;  // its last frame, its reason
  long long recordedFrames = 0;                                   // a replayed recording's frames
  static constexpr const char* kTraceFailed = "trace failed";
  static constexpr const char* kStartupRefused = "start-up scene refused";
  static constexpr const char* kSceneRefused = "scene refused";

 private:
  // The frame's time as the trace gives it (to the millisecond), also for an event raised
  // within a physics step, so a run ends on the frame its trace says.
  double TraceTime() const { return std::round(engine.GetClock().TimeAtFrame() * 1000.0) / 1000.0; }

  engine::Engine& engine;
  const RunOptions& options;
  // Seconds the run waits at most after the last result for its screen.
  static constexpr double kResultScreenWait = 2.0;
  // Seconds a shown result screen runs on: the coin's flight (1 s) and the count-up (0.5 s).
  static constexpr double kScreenSettle = 1.6;
  // Only the script brings back a game it paused: a headless run has no window, and a replay's
  // window keeps its own going away from the game. Game time stands still meanwhile, so a pause
  // with no resume to come would hold the run short of its limit for ever, whatever else the
  // script still holds. A recording plays its frames out first (it may end paused).
  bool PausedForGood() {
    return (options.headless || !options.inputPath.empty()) && engine.IsPaused() &&
           !engine.GetSystem<engine::InputSystem>().HasPending(engine::InputEvent::Kind::Resume) &&
           engine.GetClock().FrameCount() >= recordedFrames;
  }

  int results = 0;
  std::optional<double> lastResultAt;  // game time of the result that ends the run
  std::optional<double> lastScreenShownAt;
  bool startStageSet = false;
  bool startupChecked = false;
  bool loadAsked = false;  // a scene load was pending at the end of the last frame
};

engine::EngineDef EngineDefFor(const RunOptions& options) {
  engine::EngineDef def;
  def.assetsDir = options.assetsDir;
  def.dataDir = options.dataDir;
  def.seed = options.seed;
  def.development = options.development;
  def.headless = options.headless;
  // Headless, the screen is the picture a window of the asked size shows at one pixel a point,
  // so a headless run and a window of the same input play alike, drags included.
  const engine::PictureRect picture =
      engine::FitPicture(options.windowWidth, options.windowHeight, kDesignAspect);
  def.screenWidth = picture.width;
  def.screenHeight = picture.height;
  def.echoLog = options.tracePath != "-";
  return def;
}

// What one run owns. It is kept on the heap: in the browser the run outlives the call that
// starts it, as the page's loop calls each frame.
struct Session {
  explicit Session(const RunOptions& options) : options(options), engine(EngineDefFor(options)) {}
  // Ends the trace and the record; returns the status the process ends with.
  int WriteExit() {
    const std::string reason = engine.QuitRequested() ? engine.QuitReason() : "quit";
    int status = 0;
    if (reason == RunControl::kStartupRefused) {
      std::cerr << "stadium: the start-up scene could not be loaded (see the log above)\n";
      status = 1;
    }
    if (reason == RunControl::kSceneRefused) {
      std::cerr << "stadium: the scene of the stage to start at could not be loaded (see the log "
                   "above)\n";
      status = 1;
    }
    // What the player won or switched in this run is lost if the store could not keep it.
    if (const std::string& unsaved = engine.GetPreferences().UnsavedError(); !unsaved.empty()) {
      std::cerr << "stadium: the player's record could not be saved to "
                << engine.GetPreferences().FilePath() << " (" << unsaved
                << "); what this run changed in it is lost\n";
      status = 1;
    }
    if (recorder) {
      recorder->End(reason);
      if (recorder->Failed()) {
        std::cerr << "stadium: " << recorder->Failure() << "\n";
        status = 1;
      }
    }
    engine.GetTrace().Write("exit", {{"reason", reason}});
    engine.GetTrace().Flush();
    if (engine.GetTrace().Failed()) {
      std::cerr << "stadium: " << engine.GetTrace().Failure() << "\n";
      status = 1;
    }
    return status;
  }
  // A recorded run replays with its own seed and start stage unless the command line gives
  // others. Before the first frame, when nothing has drawn a random number yet.
  void TakeRecordedOptions(const engine::InputScript& script) {
    if (script.seed && !options.seedGiven) {
      options.seed = *script.seed;
      engine.GetRandom().Seed(options.seed);
    }
    if (script.stage && !options.stageGiven)
      options.stage = *script.stage;
  }
  RunOptions options;
  engine::Engine engine;
  engine::InputRecorder* recorder = nullptr;  // owned by the engine
};

}  // namespace

int RunGame(const RunOptions& givenOptions, WindowRunner runWindow) {
  const auto session = std::make_shared<Session>(givenOptions);
  const RunOptions& options = session->options;
  engine::Engine& engine = session->engine;

  if (!options.tracePath.empty() && !engine.GetTrace().Open(options.tracePath)) {
    std::cerr << "stadium: cannot write the trace to " << options.tracePath << "\n";
    return 2;
  }
  if (options.dataDirFallback)
    engine.GetLog().Warning(
        "neither XDG_DATA_HOME nor HOME is set: the player's record is kept in " + options.dataDir);
  if (!engine::InstallSceneFiles(engine)) {
    std::cerr << "stadium: the game's scenes cannot be read (see the log above)\n";
    return 1;
  }
  if (options.listStages)
    return ListStages(engine);
  // One run writes a data folder at a time. A player's second window would silently lose what
  // it saved; a headless run (a test, a tool) may go on with the record in memory.
  if (engine.GetPreferences().InUseElsewhere() && !options.headless) {
    std::cerr << "stadium: the data folder " << options.dataDir
              << " is in use by another run of the game; close that one first (or give another "
                 "--data-dir)\n";
    return 1;
  }
  // Without a lock another window could write the folder too, and one of the two would lose
  // what it won; a headless run goes on and says, as it saves, that it cannot.
  if (const std::string problem = engine.GetPreferences().LockProblem();
      !problem.empty() && !options.headless) {
    std::cerr << "stadium: the data folder " << options.dataDir << " cannot be locked against "
              << "another run of the game (" << problem << "); give another --data-dir\n";
    return 1;
  }

  // Read once the data folder is held: a script may be a pipe that takes its time.
  engine::InputScript script;
  if (!options.inputPath.empty()) {
    engine::Result<engine::InputScript> read = engine::ReadInputScript(options.inputPath);
    if (!read) {
      std::cerr << "stadium: " << read.GetError().Text() << "\n";
      return 2;
    }
    script = std::move(*read);
  }
  if ((script.seed || !script.frameTimes.empty()) && !options.autoplay.empty()) {
    std::cerr << "stadium: --autoplay: " << options.inputPath
              << " is a recorded run, which holds the built-in player's input already\n";
    return 2;
  }
  session->TakeRecordedOptions(script);
  auto& input = engine.GetSystem<engine::InputSystem>();
  for (const auto& e : script.events)
    input.Push(e);
  if (!options.recordPath.empty()) {
    auto recorder = std::make_unique<engine::InputRecorder>(engine);
    if (const engine::Status opened =
            recorder->Open(options.recordPath, options.seed, options.stage);
        !opened) {
      std::cerr << "stadium: " << opened.GetError().Text() << "\n";
      return 2;
    }
    session->recorder = recorder.get();
    engine.AddSystem(std::move(recorder));
  }

  if (options.watch)
    engine.AddSystem(std::make_unique<StageWatch>(engine, engine::FileWatch::Method::Best));
  if (const auto mode = Autoplay::ModeFromName(options.autoplay))
    engine.AddSystem(std::make_unique<Autoplay>(engine, *mode));

  auto control = std::make_unique<RunControl>(engine, options);
  RunControl& run = *control;
  engine.AddSystem(std::move(control));
  run.limit = options.seconds;
  run.recordedFrames = static_cast<long long>(script.frameTimes.size());
  if (script.endReason)
    run.recordingEnd = {run.recordedFrames, *script.endReason};
  engine.LoadScene(0);
#ifdef __EMSCRIPTEN__
  KeepDataInBrowserStorage(engine);
#endif

  if (options.headless) {
    // A stage that never reaches a result must not hold a headless run for ever; a replayed
    // recording has its own length first.
    const auto& times = script.frameTimes;
    if (!run.limit)
      run.limit = std::accumulate(times.begin(), times.end(), 0.0) +
                  kDefaultHeadlessSeconds * options.stages.value_or(1);
    engine::ReplayFrames frames(script);
    while (!engine.QuitRequested()) {
      engine.Frame(frames.Next(engine, 1.0f / 60));
    }
    return session->WriteExit();
  }
  engine::WindowRunDef window;
  window.width = options.windowWidth;
  window.height = options.windowHeight;
  window.designAspect = kDesignAspect;
  window.screenshotPath = options.screenshotPath;
  window.screenshotAt = static_cast<float>(options.screenshotAt);
  window.fixedFrameTime = options.fixedFrames ? 1.0f / 60 : 0.0f;
  window.replay = !options.inputPath.empty();
  window.frameTimes = std::move(script.frameTimes);
  window.owner = session;
#ifdef __EMSCRIPTEN__
  window.finished = [&session = *session](int) { TellPageEnded(session.WriteExit()); };
#else
  window.finished = [&session = *session](int) { session.WriteExit(); };
#endif
  const int status = runWindow(engine, window);
  if (status == 0 && !engine::kWindowRunReturnsAtEnd)
    return 0;  // the page's loop runs the game on, and `finished` writes its end
  // A run that failed in the window (its screenshot not saved) still ends its trace and record.
  const int end = session->WriteExit();
  return status != 0 ? status : end;
}
