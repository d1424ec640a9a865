#include "engine/platform/window_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_mixer_device.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/device_vibrator.h"
#include "engine/platform/vibration.h"
#include "engine/platform/x11_window_watch.h"
#include "engine/render/frame_spool.h"
#include "engine/render/screenshot.h"

namespace engine {

namespace {

// The frame at whose start the speakers and controllers open, half a second in at 60 frames a
// second: the start-up's first pictures (the first shaders compiled, the title read) do not share
// the processor and the memory with the sound system's start.
constexpr long long kDevicesFrame = 30;

void* GetProc(const char* name) {
  return SDL_GL_GetProcAddress(name);
}

// The window and its context, closed in reverse order whatever way the run ends. The watch
// stays until SDL is done: closing a window destroyed from outside meets the same errors.
struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  X11WindowWatch watch;
  ~Window() {
    if (context)
      SDL_GL_DeleteContext(context);
    if (window)
      SDL_DestroyWindow(window);
    watch.Settle();
    SDL_Quit();
    watch.Stop();
  }
};

// Game controllers, opened as they connect; the first one rumbles.
class Controllers {
 public:
  ~Controllers() {
    if (controller)
      SDL_GameControllerClose(controller);
  }
  void Open() { started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
  void Handle(const SDL_Event& e) {
    if (!started)
      return;
    if (e.type == SDL_CONTROLLERDEVICEADDED && !controller) {
      controller = SDL_GameControllerOpen(e.cdevice.which);
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED && controller &&
               SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) ==
                   e.cdevice.which) {
      SDL_GameControllerClose(controller);
      controller = nullptr;
    }
  }
  bool Connected() const { return controller != nullptr; }
  // A rumble lasts as long as it is asked to: a pattern's pulses are started one by one, as its
  // time comes (Update, every frame).
  void Rumble(const std::vector<int>& patternMs) {
    pattern = patternMs;
    patternStart = SDL_GetTicks64();
    rumbling = false;
    Update();
  }
  void Update() {
    if (!controller || pattern.empty())
      return;
    const PatternStep step =
        PatternStepAt(pattern, static_cast<int>(SDL_GetTicks64() - patternStart));
    if (step.on && !rumbling)
      SDL_GameControllerRumble(controller, 0xC000, 0xFFFF, static_cast<Uint32>(step.remainingMs));
    rumbling = step.on;
    if (step.remainingMs == 0)
      pattern.clear();
  }

 private:
  bool started = false;
  SDL_GameController* controller = nullptr;
  std::vector<int> pattern;  // milliseconds on and off in turn
  Uint64 patternStart = 0;   // SDL ticks
  bool rumbling = false;     // a pulse of the pattern is under way
};

void NoDisplay(Engine& engine, const std::string& why) {
  engine.GetLog().Error("no display available (SDL: " + why +
                        "); run with --headless to play without a window");
}

// One windowed run's state, from the open window to its close. It is an object of its own, not
// locals of `RunWindowed`, because in the browser it lives on after that call returns.
class WindowedRun {
 public:
  WindowedRun(Engine& engine, WindowRunDef def)
      : engine(engine),
        def(std::move(def)),
        input(engine.GetSystem<InputSystem>()),
        audio(engine.GetSystem<AudioSystem>()),
        vibration(engine.GetSystem<VibrationSystem>()) {}
  ~WindowedRun() { Close(); }

  // 0 with the window up, or 1 when there is no display or no usable OpenGL.
  int Open();
  // One frame: events, the engine's frame, the picture; false once the run is to end.
  bool Frame();
  // Nothing may reach the devices or GL once they are closed.
  void Close();
  // The pause after a frame that keeps the rate the game asked for (the desktop's loop).
  void Pace(Uint64 frameStart) const;

  int Result() const { return result; }
  const WindowRunDef& Def() const { return def; }

 private:
  void UpdateSizes();
  void OpenDevices();
  // Plays a clip on the speakers, opening them first if they are not yet.
  void Play(const AudioClip& clip, float volume);
  // Ends the speakers' opening (waiting for it if need be) and tells when there are none.
  void SettleAudio();
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void Handle(const SDL_Event& e);
  void GoAway();
  void ComeBack();

  Engine& engine;
  const WindowRunDef def;
  InputSystem& input;
  AudioSystem& audio;
  VibrationSystem& vibration;
  // Destroyed in reverse order: the devices close before the window and SDL.
  Window w;
  MixerDevice mixer;
  Controllers controllers;
  Renderer* renderer = nullptr;  // owned by the engine once opened
  SdlInputTranslator translator;
  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = 0;
  bool first = true;
  bool devicesOpen = false;
  bool away = false;           // the window was minimised or hidden
  bool liveInputSaid = false;  // a replay told that it ignores the window's pointer and keys
  bool closed = false;
  bool audioOpening = false;  // the mixer's opening has started and is not yet settled
  bool screenshotDone = false;
  int result = 0;
};

int WindowedRun::Open() {
  // A window nobody can see would run until killed; a run that only takes a screenshot ends by
  // itself, so it may use SDL's invisible drivers.
  const bool mustBeSeen = def.screenshotPath.empty();
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // Nothing to show a window on; asking SDL would only add its own complaints to the message.
  const auto unset = [](const char* name) { return !std::getenv(name) || !*std::getenv(name); };
  if (mustBeSeen && unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER")) {
    NoDisplay(engine, "neither DISPLAY nor WAYLAND_DISPLAY is set");
    return 1;
  }
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    NoDisplay(engine, SDL_GetError());
    return 1;
  }
  // Without a reachable display SDL falls back to drivers that show nothing. Asked for by name
  // (SDL_VIDEODRIVER), they are the caller's choice.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (mustBeSeen && (driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
      !(chosen && driver == chosen)) {
    NoDisplay(engine, "only the invisible \"" + driver + "\" video driver");
    return 1;
  }
#ifdef __EMSCRIPTEN__
  // WebGL 2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable)
    flags |= SDL_WINDOW_RESIZABLE;
  // The click that brings the window to the front is a click in the game too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  w.window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              def.width, def.height, flags);
  if (!w.window) {
    NoDisplay(engine, SDL_GetError());
    return 1;
  }
  w.watch.Start(w.window);
  w.context = SDL_GL_CreateContext(w.window);
  if (!w.context) {
    NoDisplay(engine, std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    return 1;
  }
#ifndef __EMSCRIPTEN__
  // The frame rate is paced here, not by the display (the browser paces its own loop).
  SDL_GL_SetSwapInterval(0);
#endif

  auto owned = std::make_unique<Renderer>(engine, def.render);
  if (const Status ready = owned->Init(GetProc); !ready) {
    NoDisplay(engine, ready.GetError().Text());
    return 1;
  }
  renderer = owned.get();
  engine.AddSystem(std::move(owned));
  if (def.audio)
    audio.device = [this](const AudioClip& clip, float volume) { Play(clip, volume); };
  UpdateSizes();
  screenshotDone = def.screenshotPath.empty();
  last = SDL_GetPerformanceCounter();
  return 0;
}

void WindowedRun::UpdateSizes() {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(w.window, &ww, &wh);
  SDL_GL_GetDrawableSize(w.window, &dw, &dh);
  const PictureRect picture = FitPicture(dw, dh, def.designAspect);
  engine.SetScreenSize(picture.width, picture.height);
  renderer->SetFrameSize(dw, dh, picture);
  translator.SetSizes(ww, wh, dw, dh, picture);
}

// The speakers and controllers open after the start-up's pictures are up, so the window shows at
// once; the speakers on a thread of their own, as the frames go on. A sound played before they
// are open opens them, and one played while they open waits for them.
void WindowedRun::OpenDevices() {
  devicesOpen = true;
  controllers.Open();
  // A connected controller rumbles; otherwise the device itself vibrates where it can (a phone's
  // browser).
  vibration.device = [this](const std::vector<int>& patternMs) {
    if (controllers.Connected())
      controllers.Rumble(patternMs);
    else
      VibrateDevice(patternMs);
  };
  if (!def.audio)
    return;
  mixer.StartOpening();
  audioOpening = true;
}

void WindowedRun::Play(const AudioClip& clip, float volume) {
  if (!devicesOpen)
    OpenDevices();
  if (audioOpening)
    SettleAudio();
  if (!mixer.IsOpen())
    return;
  if (const Status played = mixer.Play(clip, volume); !played)
    engine.GetLog().Warning(played.GetError().Text());
}

void WindowedRun::SettleAudio() {
  audioOpening = false;
  if (const Status opened = mixer.FinishOpening(); !opened)
    engine.GetLog().Warning(opened.GetError().Text() + "; playing without sound");
}

// Going away and coming back reach the game through the input, as a script's pause and resume
// do, so a recording has them at the frame that applied them. A window that is still seen is not
// away: losing the keyboard's focus to another window does not stop the game, as a desktop game
// plays on behind a chat window. In a replay the script alone speaks to the game; the window
// away only stops the frames.
void WindowedRun::GoAway() {
  if (away)
    return;
  away = true;
  if (!def.replay)
    input.Push({InputEvent::Kind::Pause});
}

void WindowedRun::ComeBack() {
  if (!away)
    return;
  away = false;
  if (!def.replay)
    input.Push({InputEvent::Kind::Resume});
}

void WindowedRun::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdateSizes();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:  // also a browser page put in the background
      GoAway();
      break;
    case SDL_WINDOWEVENT_RESTORED:  // also a maximised window made smaller: nothing then
    case SDL_WINDOWEVENT_SHOWN:
      ComeBack();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      engine.RequestQuit("window closed");
      break;
    default:
      break;
  }
}

void WindowedRun::Handle(const SDL_Event& e) {
  controllers.Handle(e);
  w.watch.Handle(e);
  if (e.type == SDL_QUIT || w.watch.WindowGone()) {
    engine.RequestQuit("window closed");
  } else if (e.type == SDL_WINDOWEVENT) {
    HandleWindowEvent(e.window);
  } else {
    InputEvent event;
    if (!translator.Translate(e, event))
      return;
    if (!def.replay) {
      input.Push(event);
    } else if (!liveInputSaid) {
      // The replayed run is the script's; a click of the viewer's would make it another.
      liveInputSaid = true;
      engine.GetLog().Info("the window's pointer and keys are not taken while a script replays");
    }
  }
}

bool WindowedRun::Frame() {
  const Uint64 frameStart = SDL_GetPerformanceCounter();
  // The devices open once the start-up's pictures are up (the browser shows a frame's picture
  // only when its call returns, and making its audio context takes a tenth of a second), or at
  // the first sound if one comes sooner.
  if (!devicesOpen && engine.GetClock().FrameCount() >= kDevicesFrame && !engine.QuitRequested())
    OpenDevices();
  if (audioOpening && mixer.OpeningEnded())
    SettleAudio();
  SDL_Event e;
  while (SDL_PollEvent(&e))
    Handle(e);
  controllers.Update();
  if (w.watch.WindowGone())
    engine.RequestQuit("window closed");
  if (engine.QuitRequested())
    return false;
#ifndef __EMSCRIPTEN__
  // Nothing moves while the window is away, so nothing is drawn: the process sleeps until the
  // window system has news (waking now and then to notice a quit), and the frame after the
  // return does not count the time away.
  if (away && !first) {
    if (SDL_WaitEventTimeout(&e, 500))
      Handle(e);
    last = SDL_GetPerformanceCounter();
    return !engine.QuitRequested();
  }
#endif

  const auto frame = static_cast<size_t>(engine.GetClock().FrameCount());
  const float elapsed = frame < def.frameTimes.size() ? def.frameTimes[frame]
                        : def.fixedFrameTime > 0      ? def.fixedFrameTime
                        : first
                            ? 1.0f / 60
                            : static_cast<float>(frameStart - last) / static_cast<float>(frequency);
  last = frameStart;
  engine.Frame(elapsed);  // draws in its last step
  if (w.watch.WindowGone()) {
    // Destroyed while this frame drew: nothing more goes to it.
    engine.RequestQuit("window closed");
    return false;
  }

  const float time = engine.GetClock().Time();
  const bool takeShot = !screenshotDone && time >= def.screenshotAt;
  std::optional<FrameSpool> spool;
  int pw = 0, ph = 0;
  if (takeShot) {
    spool.emplace(std::filesystem::path(def.screenshotPath).parent_path().string());
    const auto keep = [&](const std::uint8_t* rows, int count) {
      spool->Append(rows, static_cast<size_t>(pw) * 3 * static_cast<size_t>(count));
    };
    if (!renderer->ReadFrame(pw, ph, keep))
      engine.GetLog().Error("screenshot: the frame could not be read");
  }
  SDL_GL_SwapWindow(w.window);
  if (takeShot) {
    // The start-up benchmark times the run up to this line.
    char when[64];
    std::snprintf(when, sizeof when, "%.3f", time);
    engine.GetLog().Info(std::string("screenshot: the frame at ") + when + " s is on the screen");
    screenshotDone = true;
    std::span<const std::uint8_t> picture;
    if (!spool->Rows(picture))
      engine.GetLog().Error("screenshot: the frame's rows could not be read back from " +
                            def.screenshotPath + "'s folder");
    if (const Status saved = SavePng(def.screenshotPath, picture, pw, ph); !saved) {
      engine.GetLog().Error("screenshot: " + saved.GetError().Text());
      result = 1;
    }
    engine.RequestQuit("screenshot");
  }
  if (def.secondsLimit > 0 && time >= def.secondsLimit)
    engine.RequestQuit("seconds");
#ifdef __EMSCRIPTEN__
  // The page sees the game's clock (its tests time their touches by it), and is told of the
  // first picture, which the browser shows as this call returns (the start-up benchmark times
  // the page to it).
  // clang-format off
  EM_ASM({
    Module["gameTime"] = $0;
    Module["gameFrame"] = $1;
    if ($2) {
      console.log("first frame " + performance.now());
      if (Module["onFirstFrame"]) Module["onFirstFrame"]();
    }
  }, engine.GetClock().PreciseTime(), static_cast<double>(engine.GetClock().FrameCount()), first ? 1 : 0);
  // clang-format on
#endif
  first = false;
  return !engine.QuitRequested();
}

void WindowedRun::Pace(Uint64 frameStart) const {
  const int rate = engine.targetFrameRate > 0 ? engine.targetFrameRate : def.frameRate;
  if (rate <= 0)
    return;
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                       static_cast<double>(frequency);
  const double wait = 1.0 / rate - spent;
  if (wait > 0.001)
    SDL_Delay(static_cast<Uint32>(wait * 1000));
}

void WindowedRun::Close() {
  if (closed)
    return;
  closed = true;
  audio.device = nullptr;
  vibration.device = nullptr;
  if (renderer)
    renderer->Shutdown();
}

#ifdef __EMSCRIPTEN__
// One frame of the page's loop. At the end the loop stops and the run reports; the page keeps
// showing the last picture, so the window, its context and the run are left as they are (the
// page's own end frees them).
void BrowserFrame(void* arg) {
  auto* run = static_cast<WindowedRun*>(arg);
  if (run->Frame())
    return;
  emscripten_cancel_main_loop();
  if (run->Def().finished)
    run->Def().finished(run->Result());
}
#endif

}  // namespace

int RunWindowed(Engine& engine, const WindowRunDef& def) {
#ifdef __EMSCRIPTEN__
  // The browser calls each frame at its display's pace; the run, and what `def.owner` keeps,
  // stay alive until the last one.
  auto run = std::make_unique<WindowedRun>(engine, def);
  if (const int status = run->Open())
    return status;
  emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, 0);
  return 0;
#else
#ifdef __GLIBC__
  // glibc raises the size from which a block gets a mapping of its own to that of the largest
  // such block freed, and keeps blocks below it in the heap once they are freed. A window's start
  // frees a few large blocks (a picture's file and its levels) just before it draws, so the next
  // ones (the pictures after, a frame read back) stayed in the heap and the start-up's peak held
  // them. Fixed at glibc's own defaults, each large block goes back to the system as it is freed;
  // during play that is well under one mapping a frame.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
  WindowedRun run(engine, def);
  if (const int status = run.Open())
    return status;
  for (;;) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    if (!run.Frame())
      break;
    run.Pace(frameStart);
  }
  run.Close();
  return run.Result();
#endif
}

}  // namespace engine
