#include "engine/platform/window_run.h"

#include <cstdio>

#include <SDL.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_mixer_device.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/vibration.h"
#include "engine/render/screenshot.h"

namespace engine {

namespace {

void* GetProc(const char* name) {
  return SDL_GL_GetProcAddress(name);
}

// The window and its context, closed in reverse order whatever way the run ends.
struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~Window() {
    if (context)
      SDL_GL_DeleteContext(context);
    if (window)
      SDL_DestroyWindow(window);
    SDL_Quit();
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
  void Rumble(int milliseconds) {
    if (controller) {
      SDL_GameControllerRumble(controller, 0xC000, 0xFFFF, static_cast<Uint32>(milliseconds));
    }
  }

 private:
  bool started = false;
  SDL_GameController* controller = nullptr;
};

void NoDisplay(const std::string& why) {
  std::fprintf(stderr,
               "stadium: no display available (SDL: %s); run with --headless to play without a "
               "window\n",
               why.c_str());
}

}  // namespace

int RunWindowed(Engine& engine, const WindowRunDef& def) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    NoDisplay(SDL_GetError());
    SDL_Quit();
    return 1;
  }
  Window w;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable)
    flags |= SDL_WINDOW_RESIZABLE;
  w.window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              def.width, def.height, flags);
  if (!w.window) {
    NoDisplay(SDL_GetError());
    return 1;
  }
  w.context = SDL_GL_CreateContext(w.window);
  if (!w.context) {
    NoDisplay(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    return 1;
  }
  // The frame rate is paced here, not by the display.
  SDL_GL_SetSwapInterval(0);

  auto owned = std::make_unique<Renderer>(engine, def.render);
  Renderer& renderer = *owned;
  std::string error;
  if (!renderer.Init(GetProc, error)) {
    NoDisplay(error);
    return 1;
  }
  engine.AddSystem(std::move(owned));

  SdlInputTranslator translator;
  auto updateSizes = [&] {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w.window, &ww, &wh);
    SDL_GL_GetDrawableSize(w.window, &dw, &dh);
    engine.SetScreenSize(dw, dh);
    renderer.SetFrameSize(dw, dh);
    translator.SetSizes(ww, wh, dw, dh);
  };
  updateSizes();

  InputSystem& input = engine.GetSystem<InputSystem>();
  AudioSystem& audio = engine.GetSystem<AudioSystem>();
  VibrationSystem& vibration = engine.GetSystem<VibrationSystem>();
  MixerDevice mixer;
  Controllers controllers;
  // The speakers and controllers open after the first picture is up, so the window shows at once.
  auto openDevices = [&] {
    std::string why;
    if (def.audio && mixer.Open(why)) {
      audio.device = [&mixer, &engine](const AudioClip& clip, float volume) {
        std::string playError;
        if (!mixer.Play(clip, volume, playError))
          engine.GetLog().Warning(playError);
      };
    } else if (def.audio) {
      engine.GetLog().Warning(why + "; playing without sound");
    }
    controllers.Open();
    vibration.device = [&controllers](int ms) { controllers.Rumble(ms); };
  };

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  bool first = true;
  bool screenshotDone = def.screenshotPath.empty();
  int result = 0;
  while (!engine.QuitRequested()) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      controllers.Handle(e);
      if (e.type == SDL_QUIT) {
        engine.RequestQuit("window closed");
      } else if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateSizes();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            engine.Pause();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            engine.Resume();
            break;
          case SDL_WINDOWEVENT_CLOSE:
            engine.RequestQuit("window closed");
            break;
          default:
            break;
        }
      } else {
        InputEvent event;
        if (translator.Translate(e, event))
          input.Push(event);
      }
    }
    if (engine.QuitRequested())
      break;

    const float elapsed =
        first ? 1.0f / 60 : static_cast<float>(frameStart - last) / static_cast<float>(frequency);
    last = frameStart;
    engine.Frame(elapsed);  // draws in its last step

    const float time = engine.GetClock().Time();
    std::vector<std::uint8_t> picture;
    int pw = 0, ph = 0;
    const bool takeShot = !screenshotDone && time >= def.screenshotAt;
    if (takeShot && !renderer.ReadFrame(picture, pw, ph)) {
      engine.GetLog().Error("screenshot: the frame could not be read");
    }
    SDL_GL_SwapWindow(w.window);
    if (takeShot) {
      screenshotDone = true;
      std::string saveError;
      if (!SavePng(def.screenshotPath, picture, pw, ph, saveError)) {
        engine.GetLog().Error("screenshot: " + saveError);
        result = 1;
      }
      engine.RequestQuit("screenshot");
    }
    if (def.secondsLimit > 0 && time >= def.secondsLimit)
      engine.RequestQuit("seconds");
    if (first && !engine.QuitRequested())
      openDevices();
    first = false;

    const int rate = engine.targetFrameRate > 0 ? engine.targetFrameRate : def.frameRate;
    if (rate > 0) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                           static_cast<double>(frequency);
      const double wait = 1.0 / rate - spent;
      if (wait > 0.001)
        SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
  }

  // Nothing may reach the devices or GL once they are closed.
  audio.device = nullptr;
  vibration.device = nullptr;
  renderer.Shutdown();
  return result;
}

}  // namespace engine
