#pragma once
// The windowed run: a portrait window with an OpenGL 3.3 context, real-time frames, the mouse or a
// touch as the pointer, the speakers, and a controller's rumble for vibration.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace engine {

struct WindowRunDef {
  int width = 414;  // window size, in the desktop's points
  int height = 736;
  float designAspect = 1242.0f / 2208;  // the picture's shape; wider windows get bars beside it
  std::string title = "Stadium";
  bool resizable = true;
  std::string screenshotPath;  // when set: save the picture at screenshotAt, then stop
  float screenshotAt = 0;      // game seconds
  float secondsLimit = 0;      // game seconds after which the run stops; 0: no limit
  float fixedFrameTime = 0;    // seconds of game time each frame; 0: the real time that passed
  int frameRate = 60;          // frames per second when the game has not asked for a rate
  bool audio = true;           // open the audio device
  RenderDef render;            // fonts
  // A replayed script drives the game: the window's pointer and keys, and its going away and
  // coming back, do not reach it (the frames only stop while the window is away).
  bool replay = false;
  // A replayed recording's time steps, for frame 1, 2, ... in turn; after them, as above.
  std::vector<float> frameTimes;
  // In the browser, where the page's own loop runs the frames after `RunWindowed` has returned:
  // what the run keeps alive (the engine's owner; for as long as the page shows the game), and
  // the call that reports the end with the run's status.
  std::shared_ptr<void> owner;
  std::function<void(int status)> finished;
};

// Whether `RunWindowed` returns once the run has ended (the desktop) or as soon as the window is
// up (the browser, whose page calls each frame).
#ifdef __EMSCRIPTEN__
inline constexpr bool kWindowRunReturnsAtEnd = false;
#else
inline constexpr bool kWindowRunReturnsAtEnd = true;
#endif

// Opens the window and runs frames until the engine is asked to quit (the window closed, the
// screenshot taken, the time limit, or the game itself). Returns 0, or 1 when there is no display
// or no usable OpenGL (after an error in the engine's log), or when the screenshot cannot be saved.
// In the browser the window is the page's canvas and the page calls each frame: this returns 0
// once the window is up, and `def.finished` reports the end.
int RunWindowed(Engine& engine, const WindowRunDef& def);

}  // namespace engine
